// The base window's keys: Enter walks fields and grid columns, Esc leaves through B_Sair.
#include "common/ui/TF_Single_Form5.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using rot::ui::TF_Single_Form5;

namespace
{
struct Janela {
    TF_Single_Form5 form;
    QLineEdit* primeiro = new QLineEdit(&form);
    QLineEdit* segundo = new QLineEdit(&form);
    QPlainTextEdit* memo = new QPlainTextEdit(&form);
    QTableView* grade = new QTableView(&form);
    QStandardItemModel modelo { 3, 3 };

    Janela()
    {
        form.conteudo()->addWidget(primeiro);
        form.conteudo()->addWidget(segundo);
        form.conteudo()->addWidget(memo);
        form.conteudo()->addWidget(grade);
        grade->setModel(&modelo);
        form.show();
        form.activateWindow();
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST(JanelaBase, EnterPassaAoProximoCampoMasNaoNoMemo)
{
    Janela j;
    j.primeiro->setFocus();
    QTest::keyClick(j.primeiro, Qt::Key_Return);
    EXPECT_EQ(j.form.focusWidget(), j.segundo);

    j.memo->setFocus();
    QTest::keyClicks(j.memo, "a");
    QTest::keyClick(j.memo, Qt::Key_Return);
    QTest::keyClicks(j.memo, "b");
    EXPECT_EQ(j.memo->toPlainText(), "a\nb");
    EXPECT_EQ(j.form.focusWidget(), j.memo);
}

TEST(JanelaBase, EnterNaGradeAvancaAColunaEVoltaAPrimeira)
{
    Janela j;
    j.grade->setFocus();
    j.grade->setCurrentIndex(j.modelo.index(1, 1));
    QTest::keyClick(j.grade, Qt::Key_Return);
    EXPECT_EQ(j.grade->currentIndex(), j.modelo.index(1, 2));
    QTest::keyClick(j.grade, Qt::Key_Enter);
    EXPECT_EQ(j.grade->currentIndex(), j.modelo.index(1, 0));
    EXPECT_EQ(j.form.focusWidget(), j.grade);
}

TEST(JanelaBase, EscFechaPeloBotaoSair)
{
    Janela j;
    QSignalSpy cliques(j.form.B_Sair, &QToolButton::clicked);
    j.primeiro->setFocus();
    QTest::keyClick(j.primeiro, Qt::Key_Escape);
    EXPECT_EQ(cliques.count(), 1);
    EXPECT_FALSE(j.form.isVisible());
    EXPECT_EQ(j.form.B_Sair->text(), "&Sair");
    EXPECT_EQ(j.form.B_Sair->toolTip(), "Fechar a tela");
}
