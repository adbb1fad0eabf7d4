#pragma once
// What a user confirms in a window, and what another desk must read after
// it: the one shape of the tests that a confirmed post is stored at once and
// outlives a desk that dies without its exit routine.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/db_rows.h"

namespace testing_support {

struct ConfirmedPost {
    const char* what;
    std::function<void()> act;  // the user's work, through the window's controls
    const char* select;         // what another desk reads after it
    Rows stored;                // and must find
};

using DeskReading = std::function<Rows(const std::string&)>;

// Each post in turn, read by another desk right after it.
inline void expectEachSeenAtOnce(const std::vector<ConfirmedPost>& posts,
                                 const DeskReading& anotherDesk) {
    for (const ConfirmedPost& post : posts) {
        SCOPED_TRACE(post.what);
        post.act();
        EXPECT_EQ(anotherDesk(post.select), post.stored) << "another desk, right after it";
    }
}

// Every post's rows, still there (once the desk that made them is gone).
inline void expectEachStillStored(const std::vector<ConfirmedPost>& posts,
                                  const DeskReading& anotherDesk) {
    for (const ConfirmedPost& post : posts) {
        SCOPED_TRACE(post.what);
        EXPECT_EQ(anotherDesk(post.select), post.stored);
    }
}

}  // namespace testing_support
