# The front door: `make run` and `make test`.
MACHINE ?= VGA
FILE ?=
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifeq ($(MACHINE),98)
PROGRAM := yarvo98
else
PROGRAM := yarvovga
endif

.PHONY: run test build deps clean bench

deps:
	@sh scripts/deps.sh $(DEPS_KIND)

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/$(PROGRAM) $(FILE)

test: DEPS_KIND = test
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/yarvo_bench_pc98
	./$(BUILD)/bench/yarvo_bench_vga

clean:
	rm -rf $(BUILD)
