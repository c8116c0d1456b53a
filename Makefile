# Thin entry points over the CMake presets. See README.md.
.PHONY: all dist release native windows test run bench fuzz format clean

all: dist

deps:
	@scripts/install-deps.sh

windows:
	cmake --preset windows >/dev/null
	cmake --build --preset windows

native:
	cmake --preset native >/dev/null
	cmake --build --preset native

# dist/Orvanel.scr and dist/Orvanel.dll, ready to copy to a Windows machine.
dist: windows
	mkdir -p dist
	cp build/windows/dist/* dist/

# dist/Orvanel-<version>-win64.zip and dist/Orvanel-<version>-setup.exe, which
# the windows build makes with everything else.
release: dist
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
