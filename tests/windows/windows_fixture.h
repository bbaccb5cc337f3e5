// The four windows on a stand-in desktop, in a fresh temporary folder that is
// the current folder: what the tests that go through every window share.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"
#include "windows/ghsfilter.h"
#include "windows/ghsintro.h"
#include "windows/ghsload.h"
#include "windows/ghssave.h"

namespace varnolo::testing {

class WindowsFixture : public ::testing::Test {
protected:
    WindowsFixture()
        : here(dir.path())
    {}

    // A window of `kind`: "GHSLoad", "GHSSave", "GHSIntro" or "GHSFilter".
    std::unique_ptr<QWidget> make(const QString& kind)
    {
        if (kind == "GHSLoad")
            return std::make_unique<GHSLoad>(platform,
                                             QStringList{QString::fromStdString(dir.path().string())});
        if (kind == "GHSSave")
            return std::make_unique<GHSSave>(report, platform);
        if (kind == "GHSIntro")
            return std::make_unique<GHSIntro>(mainWindow);
        return std::make_unique<GHSFilter>(module);
    }

    TempDir dir;
    CurrentFolder here;
    FakeDesktop platform;
    ReportFile report{{}};
    Module1 module;
    QWidget mainWindow;
};

} // namespace varnolo::testing
