// Finds a window's control by its name, failing the test when it is missing.
#pragma once

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace varnolo::testing {

template <typename T>
T* control(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace varnolo::testing
