#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Points the home, Qt's settings and cache, the runtime folder and the temporary
// folder into `root`, so that no test reads or writes the user's own.
void MoveHomeInto(const QString& root) {
    for (const char* folder : {"config", "cache", "data", "runtime", "tmp"}) {
        QDir(root).mkpath(folder);
    }
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + "/cache"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
    qputenv("TMPDIR", QFile::encodeName(root + "/tmp"));
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display the tests still run, off screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A fresh home for every run, in the build tree's sandbox, which the test suite
    // clears at its start: a run that is killed leaves nothing outside it.
    QDir().mkpath(QStringLiteral(QUORVANE_TEST_SANDBOX));
    QTemporaryDir home(QStringLiteral(QUORVANE_TEST_SANDBOX "/home-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "no home for the tests in %s\n", QUORVANE_TEST_SANDBOX);
        return 1;
    }
    MoveHomeInto(home.path());
    // Qt's own settings (the file dialog's history among them) go to its test folder.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
