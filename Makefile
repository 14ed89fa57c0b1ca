# The front door: `make run` and `make test`; `make install` and `make deb` for getting it.
# `make run` builds only the program it starts and the converter, in a build tree of its own
# (build/run, the Run build type: optimised a little, no debug information); `make test` builds
# everything (the tests and the benchmarks too, with debug information) in build/ and runs the
# whole suite; `make install` and `make deb` build there what they install (the programs, the
# manual pages) and nothing else.
MACHINE ?= VGA
FILE ?=
BUILD ?= build
RUN_BUILD ?= $(BUILD)/run
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

ifeq ($(MACHINE),98)
PROGRAM := yarvo98
else
PROGRAM := yarvovga
endif

.PHONY: run test build configure configure-run deps clean bench install deb installable

deps:
	@sh scripts/deps.sh $(DEPS_KIND)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

configure-run: deps
	@cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=Run -DYARVO_BENCH=OFF >/dev/null

# One line while it builds; the compiler's words only when the build fails.
run: configure-run
	@echo "Building $(PROGRAM) and yarvo-convert in $(RUN_BUILD)/"
	@cmake --build $(RUN_BUILD) -j $(JOBS) --target $(PROGRAM) yarvo-convert >$(RUN_BUILD)/make-run.log 2>&1 \
		|| { cat $(RUN_BUILD)/make-run.log; exit 1; }
	./$(RUN_BUILD)/$(PROGRAM) $(FILE)

test: DEPS_KIND = test
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

installable: configure
	@cmake --build $(BUILD) -j $(JOBS) --target yarvo_installable >$(BUILD)/make-install.log 2>&1 \
		|| { cat $(BUILD)/make-install.log; exit 1; }

# Everything under DESTDIR/PREFIX (PREFIX /usr/local unless given).
install: installable
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# build/yarvo_VERSION_ARCH.deb, for `apt install ./build/yarvo_*.deb`.
deb: DEPS_KIND = deb
deb: installable
	@cd $(BUILD) && cpack -G DEB >make-deb.log 2>&1 || { cat make-deb.log; exit 1; }
	@ls $(BUILD)/yarvo_*.deb

# Every benchmark program the build made: one per machine of the machine list, and the others.
bench: build
	@for b in $(BUILD)/bench/yarvo_bench_*; do [ -x "$$b" ] || continue; echo "$$b"; "$$b" || exit 1; done

clean:
	rm -rf $(BUILD)
