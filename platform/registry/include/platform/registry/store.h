#pragma once
// Where the registry store lives and the switches that tests use.
//
// The database file is $CRESTHALL_REGISTRY when set, else
// $XDG_DATA_HOME/cresthall/registry.db (~/.local/share when XDG_DATA_HOME is
// unset); with none of the three set there is no store (no shared fallback).
// It is created readable and writable by its owner only (0600), its folder
// 0700, and refused when the file or its folder is a link, another user's or
// writable by others (the file also when it has a second name). It is kept in
// WAL mode so readers never wait for a writer; a busy store is waited for
// (see SetBusyTimeout) rather than failed.

#include <chrono>
#include <optional>
#include <string>

#include "platform/registry/registry.h"

namespace crest::registry {

// The file that the next opening of the store uses; empty when there is none.
std::string StorePath();

// A store file that could not be read (no database, or a damaged one) is
// moved aside and the store made anew, empty: this process's settings then
// start from their defaults. The first caller after that learns of it, once,
// so the program can tell the user; nullopt otherwise.
struct StoreRenewal {
    std::string path;      // the store's file
    std::string moved_to;  // where the unreadable file now lies
    std::string reason;    // what SQLite said of it
};
std::optional<StoreRenewal> TakeStoreRenewal();

// Closes this process's connection to the store; the next call opens it again
// from the environment. Keys open at that moment keep the old connection.
void ResetStoreForTesting();

// How long a write waits for another process's write to end (default 30 s).
void SetBusyTimeout(std::chrono::milliseconds timeout);

// Read-only roots stand in for a user without write access (to HKLM, say):
// opening for write, creating, setting and deleting under such a root fail
// with kAccessDenied; reading still works. A root is read-only when set so
// here, or when $CRESTHALL_REGISTRY_READONLY lists it: "1", "all" or "*" for
// every root, else a comma-separated list of root names ("HKLM",
// "HKEY_LOCAL_MACHINE", "HKCU", ...). The variable reaches child processes.
void SetReadOnly(Root root, bool read_only);
bool IsReadOnly(Root root);

}  // namespace crest::registry
