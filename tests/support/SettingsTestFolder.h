#pragma once

#include "core/AppContext.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points the program's shared and per-user data folders at a fresh temporary
// folder for one test and puts the old folders back afterwards.
class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = app::appContext();
        app::appContext().SharedDataFolder = dir_.path() + "/";
        app::appContext().UserDataFolder = dir_.path() + "/user/";
        app::appContext().bNoPachymeter = true;
        QDir().mkpath(dir_.path() + "/user");
    }
    void TearDown() override { app::appContext() = saved_; }

    QString settingsPath() const { return dir_.filePath("Settings.ini"); }
    QString preferencesPath() const { return dir_.filePath("user/Preferences.ini"); }

    static void writeRaw(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    static QByteArray readRaw(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;

private:
    app::AppContext saved_;
};
