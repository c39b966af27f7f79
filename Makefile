# Roket: `make run` plays (it builds the game alone), `make test` runs every test. Both install
# what is missing first: `make run` only the game's own packages.
BUILD ?= build
TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The browser build: installed, built and tested along with the rest, unless ROKET_WEB=0.
ROKET_WEB ?= 1
export ROKET_WEB

.PHONY: all deps deps-game configure build run test bench asan explore fuzz clean format format-check tidy fairness \
	install package

all: build

# Installs what is missing once: a stamp in the build folder skips the check until the script changes.
deps:
	@stamp="$(BUILD)/.deps-installed-web$(ROKET_WEB)"; \
	if [ ! "$$stamp" -nt scripts/install-deps ]; then \
	  bash scripts/install-deps && mkdir -p "$(BUILD)" && touch "$$stamp"; \
	fi

deps-game:
	@stamp="$(BUILD)/.deps-installed-game"; \
	if [ ! "$$stamp" -nt scripts/install-deps ] && [ ! "$(BUILD)/.deps-installed-web$(ROKET_WEB)" -nt scripts/install-deps ]; then \
	  bash scripts/install-deps game && mkdir -p "$(BUILD)" && touch "$$stamp"; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DROKET_TESTS=ON -DROKET_BENCH=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game alone: a build folder made here has no tests or benchmarks (`make test` adds them);
# one made by `make build` or `make test` keeps them, and only the game is built. ARGS go to the game.
run: run-build
	$(abspath $(BUILD))/roket $(ARGS)

# Installs the game under PREFIX (default /usr/local; DESTDIR=... stages it elsewhere).
PREFIX ?= /usr/local
install: run-build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package, $(BUILD)/roket_VERSION_ARCH.deb: `sudo apt install ./build/roket_*.deb`.
package: run-build
	@bash scripts/install-deps package
	@cd $(BUILD) && cpack -G DEB

.PHONY: run-build
run-build: deps-game
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DROKET_TESTS=OFF -DROKET_BENCH=OFF $(CMAKE_FLAGS) >/dev/null; \
	fi
	@cmake --build $(BUILD) -j $(JOBS) --target roket

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
ifneq ($(ROKET_WEB),0)
	@if command -v emcc >/dev/null && [ -x "$${ROKET_CHROMIUM:-/usr/bin/chromium}" ]; then \
	  $(MAKE) --no-print-directory web-test; \
	else \
	  echo "make test: no emscripten or Chromium here: the browser build is left out"; \
	fi
endif

bench: build
	@bash bench/run-benchmarks $(BUILD)

# Player models against the meteors, seeds 1 to 20 on both courses, in parallel processes: a
# line per model, the figures as one JSON object last, a plot in $(BUILD)/fairness.svg.
# FAIRNESS_ARGS go to the bench (`make fairness FAIRNESS_ARGS="--seeds 5 --only expert"`).
fairness: build
	@./$(BUILD)/bench/fairness_bench --jobs $(JOBS) --svg $(BUILD)/fairness.svg $(FAIRNESS_ARGS)

# The tests once more under AddressSanitizer and UndefinedBehaviorSanitizer: the "asan" preset
# holds its flags, folder and leak suppressions.
asan: BUILD = build-asan
asan: ROKET_WEB = 0
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# Random, seeded games checked frame by frame, for SECONDS seconds (SEED: the first game's seed).
SECONDS ?= 600
SEED ?= 1
explore: build
	@./$(BUILD)/tests/explore/roket_explore --seconds $(SECONDS) --seed $(SEED)

# libFuzzer on the scenario parser, the settings reader and the command line, FUZZ_SECONDS each.
fuzz: deps
	@bash scripts/fuzz build-fuzz $(or $(FUZZ_SECONDS),20) $(JOBS)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the files, when a tracked .cpp or .h is not as `make format` would write it.
format-check:
	@bash scripts/format-check

# clang-tidy (the set in .clang-tidy) over the game's and the platform's .cpp files, JOBS at a time.
tidy: configure
	@bash scripts/tidy $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) build-* $(WEB_BUILD)

# The browser build (WebAssembly): `make web` builds build-web/site, `make web-serve` plays it at
# http://localhost:$(PORT)/, `make web-test` plays it in headless Chromium (`make test` runs it too
# where emscripten and Chromium are installed). The libraries it builds stay in build-web/deps.
WEB_BUILD ?= build-web
PORT ?= 8080
.PHONY: web web-serve web-test

web:
	@ROKET_WEB=1 bash scripts/install-deps
	@bash scripts/web-build $(WEB_BUILD)

web-serve: web
	@node web/serve.js $(WEB_BUILD)/site $(PORT)

web-test: web
	@bash scripts/web-test $(WEB_BUILD)

# The browser's drawing benchmark: a run at a phone's full density against an empty WebGL clear.
.PHONY: draw-bench
draw-bench: web
	@bash scripts/draw-bench $(WEB_BUILD)
