// What the end-to-end tests do on the X display: run a tool such as
// xdotool, wait for a window of a caption to show or to go, click in a
// window, and type into one once it has the keyboard. Every wait asks the X server again and
// again until its deadline.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace varnolo::testing {

// Runs `program` with `arguments` and returns what it printed; a failure
// to run it, or an exit status other than 0, fails the test.
QByteArray run(const QString& program, const QStringList& arguments);
QString xdotool(const QStringList& arguments);

// The id of a visible window of that caption, once there is one; throws
// (which fails the test) when none shows within 20 seconds.
QString waitForWindow(const QString& caption);

// Whether a window of that caption is visible now.
bool isVisible(const QString& caption);

// Waits until no window of that caption is visible; the test fails when
// one still is after 20 seconds.
void waitUntilGone(const QString& caption);

// Clicks the left button at `x`, `y` (pixels) of the window `windowId`.
void click(const QString& windowId, int x, int y);

// The keys of `names` (xdotool's names), or the text, into the window
// `windowId`, given the keyboard first.
void keys(const QString& windowId, const QStringList& names);
void type(const QString& windowId, const QString& text);

} // namespace varnolo::testing
