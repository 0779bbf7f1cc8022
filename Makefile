# The front door. Every target installs and builds what it needs.
#
#   make demo                                  the showcase, on the 32-bit DLL
#   make build [ARCH=i686|x86_64]              the DLL alone
#   make test  [ONLY=folder] [ARCH=…] [MATCH=part-of-a-test-file-name]
#   make bench [ONLY=folder] [MATCH=part-of-a-benchmark-name]
#   make fuzz  [ONLY=folder] [MATCH=part-of-a-target-name] [CASES=n] [SEED=n]
#   make soak  [ROUNDS=n]                      opens every showcase page, watching for leaks
#   make package [ARCH=…]                      a zip for each width, in build/packages
#   make docs                                  the reference, in build/docs
#   make check                                 formatting, headers, layers and the packages
#   make format

-include local.mk

JOBS ?= $(shell nproc)
CASES ?= 5000
SEED ?= 1
ROUNDS ?= 500
export JOBS CMAKE_FLAGS

FOLDER := $(or $(ONLY),all)
PRESET_i686 := i686-release
PRESET_x86_64 := x86_64-checked
ARCHES := $(or $(ARCH),x86_64 i686)

ifneq ($(filter-out i686 x86_64,$(ARCH)),)
$(error ARCH is i686 or x86_64)
endif

.PHONY: build demo test test-i686 test-x86_64 bench fuzz soak package docs check format clean
.NOTPARALLEL:

build:
	@scripts/build $(PRESET_$(or $(ARCH),x86_64)) qz24core

demo:
	@scripts/install-packages build run
	@scripts/build $(PRESET_$(or $(ARCH),i686)) showcase
	@scripts/demo build/$(PRESET_$(or $(ARCH),i686))

test: $(addprefix test-,$(ARCHES))

test-i686 test-x86_64: test-%:
	@scripts/install-packages build run test
	@scripts/build $(PRESET_$*) test_$(FOLDER)
	@env -u DISPLAY scripts/with-wine ctest --preset $(PRESET_$*) -j $(JOBS) \
	    -R '^$(or $(ONLY),.*)/.*($(or $(MATCH),.))'

bench:
	@scripts/install-packages build run test
	@scripts/build x86_64-release bench_$(FOLDER)
	@scripts/run-all bench x86_64-release $(FOLDER) 1 $(MATCH)

fuzz:
	@scripts/install-packages build run test
	@scripts/build x86_64-checked fuzz_$(FOLDER)
	@scripts/run-all fuzz x86_64-checked $(FOLDER) $(JOBS) $(CASES) $(SEED) $(MATCH)

soak:
	@scripts/install-packages build run
	@scripts/build x86_64-release test_showcase
	@seq 0 $$(($(JOBS) - 1)) | env -u DISPLAY SOAK_ROUNDS=$(ROUNDS) GTEST_TOTAL_SHARDS=$(JOBS) \
	    scripts/with-wine xargs -P $(JOBS) -I{} \
	    env GTEST_SHARD_INDEX={} scripts/run build/x86_64-release/bin/test_showcase.exe

package:
	@for arch in $(ARCHES); do scripts/package $$arch || exit; done

docs:
	@scripts/install-packages docs
	@mkdir -p build && doxygen docs/Doxyfile
	@echo "The reference starts at $(CURDIR)/build/docs/index.html"

check: package
	@scripts/install-packages format run
	@scripts/format --check
	@scripts/check-headers
	@for arch in $(ARCHES); do scripts/check-package $$arch || exit; done

format:
	@scripts/install-packages format
	@scripts/format

clean:
	rm -rf build
