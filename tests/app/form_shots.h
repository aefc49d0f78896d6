// Pictures of the forms for looking at: PNG files under test-output/ in the
// build folder (the folder above the test executable's).
#pragma once

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>

inline std::string TestOutputPath(const std::string& name)
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path dir = exe.parent_path().parent_path() / "test-output";
    std::filesystem::create_directories(dir, ec);
    return (dir / name).string();
}

inline bool SaveFormShot(QWidget& widget, const std::string& name)
{
    widget.adjustSize();
    QImage image = widget.grab().toImage();
    return !image.isNull() && image.save(QString::fromStdString(TestOutputPath(name)));
}
