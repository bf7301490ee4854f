#pragma once
// A widget of a window found by its objectName, as a user (or the host's session script)
// finds it: the windows keep their widgets private. A missing one fails the test.
#include <gtest/gtest.h>
#include <QObject>

namespace rot::test
{

template <class T> T* elemento(const QObject& janela, const char* nome)
{
    T* w = janela.findChild<T*>(QString::fromLatin1(nome));
    if (!w)
        ADD_FAILURE() << "a janela não tem " << nome;
    return w;
}

} // namespace rot::test
