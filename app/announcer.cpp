// SPDX-FileCopyrightText: 2026 The Mirvale developers
//
// SPDX-License-Identifier: MIT

#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

// Qt gives a widget no notification role of its own.
QAccessibleInterface *notificationFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
    , label(new QLabel(this))
{
    static const bool factoryInstalled = (QAccessible::installFactory(notificationFactory), true);
    Q_UNUSED(factoryInstalled)
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
    label->resize(0, 0);
    // Nothing to tell before the first change.
    hide();
}

void Announcer::announce(const QString &text)
{
    label->setText(text);
    hide();
    show();
}

QString Announcer::text() const
{
    return label->text();
}
