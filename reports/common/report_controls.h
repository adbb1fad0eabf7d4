#pragma once
// The two selectors of the report windows that the window platform does not
// have: a radio group (TRadioGroup) and a plain list of variants (a combo
// box whose item index alone is read). Both carry their component names.

#include <QComboBox>
#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace reports {

// A captioned group of radio buttons; exactly one item is chosen once an
// item index is set. Each button's objectName is the group's name followed
// by the item index ("rgpCarry0").
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& name, const QString& caption, const QStringList& items,
               QWidget* parent = nullptr);
    // The chosen item, -1 when none.
    int itemIndex() const;
    // Chooses the item (-1: none). Throws std::out_of_range for another index.
    void setItemIndex(int index);
    int count() const { return static_cast<int>(m_buttons.size()); }

private:
    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_buttons;
};

// A drop-down list of the report's variants; no item chosen at first.
class VariantList : public QComboBox {
    Q_OBJECT
public:
    VariantList(const QString& name, const QStringList& items, QWidget* parent = nullptr);
    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }
};

}  // namespace reports
