# Thin entry points over the CMake presets. See README.md.
.PHONY: all deps dist release native windows test run bench fuzz format clean

all: dist

deps:
	@scripts/install-deps.sh

windows:
	cmake --preset windows >/dev/null
	cmake --build --preset windows

native:
	cmake --preset native >/dev/null
	cmake --build --preset native

# dist/Orvanel.scr and dist/Orvanel.dll, ready to copy to a Windows machine:
# the two programs alone, so NSIS need not be there.
dist:
	cmake --preset windows >/dev/null
	cmake --build --preset windows --target orvanel_scr orvanel_renderer
	mkdir -p dist
	cp build/windows/dist/* dist/

# dist/Orvanel-<version>-win64.zip and dist/Orvanel-<version>-setup.exe (NSIS).
release: dist
	cmake --build --preset windows --target release
	cp build/windows/release/* dist/

test:
	@scripts/test.sh

run:
	@scripts/run.sh

# BASE=<commit> also measures that commit's renderer side by side with this one.
bench:
	@BASE="$(BASE)" scripts/bench.sh

fuzz:
	@scripts/fuzz.sh

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build dist out
