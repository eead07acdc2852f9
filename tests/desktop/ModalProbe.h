#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window as soon as it is open (one other than
// `besides`, a modal window already open): the test arms the probe, then
// starts what opens the window and waits in its modal loop.
// A window the action left open is closed after about two seconds, so that
// a failing test ends instead of waiting for a user.
class ModalProbe {
public:
    using Action = std::function<void(QWidget& modal)>;

    explicit ModalProbe(Action action, QWidget* besides = nullptr)
        : m_action(std::move(action)), m_besides(besides)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    bool Acted() const { return m_acted; }

private:
    static constexpr int kPatience = 400;

    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_acted) {
            if (modal && modal == m_seen && ++m_polls > kPatience) {
                modal->close();
                m_timer.stop();
            } else if (modal != m_seen) {
                m_timer.stop();
            }
            return;
        }
        if (!modal || !modal->isVisible() || modal == m_besides) {
            if (++m_polls > kPatience)
                m_timer.stop();
            return;
        }
        m_acted = true;
        m_seen = modal;
        m_polls = 0;
        m_action(*modal);
    }

    Action m_action;
    QPointer<QWidget> m_besides;
    QTimer m_timer;
    QPointer<QWidget> m_seen;
    int m_polls = 0;
    bool m_acted = false;
};
