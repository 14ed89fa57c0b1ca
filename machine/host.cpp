/*
 * Passes calls between the program and its host through pointers that each side registers in
 * static variables here. An unset pointer makes a call do nothing or give a default, so the
 * program also runs with no host. Pointers and strings are kept as given, not copied, so what they
 * point to must outlive their use.
 */
#include "machine/host.h"

#include <cstdio>
#include <cstdlib>

static const HostOps* host_ops = nullptr;

static bool host_window = false;

void host_install(const HostOps* ops) {
  host_ops = ops;
  // A new host starts without a window, so host_set_shows_window must come after host_install.
  host_window = false;
}

void host_set_shows_window(bool shows) { host_window = shows; }

bool host_shows_window() { return host_window; }

void host_poll() {
  if (host_ops && host_ops->poll) host_ops->poll();
}

void host_delay_ms(int ms) {
  if (host_ops && host_ops->delay_ms) host_ops->delay_ms(ms);
}

void host_tone(int hz) {
  if (host_ops && host_ops->tone) host_ops->tone(hz);
}

void host_display_changed() {
  if (host_ops && host_ops->display_changed) host_ops->display_changed();
}

void host_shell_begin() {
  if (host_ops && host_ops->shell_begin) host_ops->shell_begin();
}

void host_shell_end() {
  if (host_ops && host_ops->shell_end) host_ops->shell_end();
}

void host_exit(int status) {
  // Flushed first, since a host's exit may end the process without flushing stdio.
  std::fflush(stdout);
  std::fflush(stderr);
  if (host_ops && host_ops->exit) host_ops->exit(status);
  // Reached when there is no exit hook or it returns, which keeps the [[noreturn]] promise.
  std::exit(status);
}

static const char* host_name = "yarvo";
static void (*host_describe)(HostDocument* doc) = nullptr;
static void (*host_recovery)() = nullptr;

void host_set_program_name(const char* name) { host_name = name ? name : "yarvo"; }

const char* host_program_name() { return host_name; }

void host_set_document_source(void (*describe)(HostDocument* doc)) { host_describe = describe; }

HostDocument host_document() {
  // The source receives these defaults and may leave fields untouched; null strings become ""
  // below, so callers need no null check.
  HostDocument doc{"", false, ""};
  if (host_describe) host_describe(&doc);
  if (!doc.file_name) doc.file_name = "";
  if (!doc.glyph) doc.glyph = "";
  return doc;
}

static int (*host_save)() = nullptr;

void host_set_close_save(int (*save)()) { host_save = save; }

int host_close_save() { return host_save ? host_save() : 0; }

static const char* host_source = "";

void host_set_output_source(const char* path) { host_source = path ? path : ""; }

const char* host_output_source() { return host_source; }

static void (*host_notice_copy)(const char* text) = nullptr;

void host_notice(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  if (host_notice_copy) host_notice_copy(text);
}

void host_set_notice_copy(void (*copy)(const char* text)) { host_notice_copy = copy; }

void host_set_recovery(void (*recover)()) { host_recovery = recover; }

void host_recover() {
  void (*recover)() = host_recovery;
  // Cleared before the call, so a second host_recover from inside the writer does nothing.
  host_recovery = nullptr;
  if (recover) recover();
}
