#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>

// Notes every modal window that comes up and hands it to the step given for
// its name; a window without a step is cancelled.
class ModalSteps {
public:
    ModalSteps() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == handled_) return;
            handled_ = modal;
            shown.append(modal->objectName());
            auto step = steps_.find(modal->objectName());
            if (step != steps_.end()) step->second(modal);
            else if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        timer_.start();
    }
    void on(const QString& name, std::function<void(QWidget*)> step) { steps_[name] = std::move(step); }
    QStringList shown;

private:
    std::map<QString, std::function<void(QWidget*)>> steps_;
    QPointer<QWidget> handled_;
    QTimer timer_;
};
