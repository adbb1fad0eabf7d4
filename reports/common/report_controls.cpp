/*
 * Builds the two selectors on Qt widgets: a captioned group of radio buttons read and set by item
 * index, and a combo box that starts with nothing chosen. In the radio group a button's place in
 * m_buttons, its id in the button group and its objectName suffix are the same number.
 */
#include "reports/common/report_controls.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace reports {

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items,
                       QWidget* parent)
    : QGroupBox(caption, parent) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    m_group = new QButtonGroup(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(name + QString::number(i));
        m_group->addButton(button, i);
        layout->addWidget(button);
        m_buttons.push_back(button);
    }
}

int RadioGroup::itemIndex() const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

void RadioGroup::setItemIndex(int index) {
    // count() is an int, so -1 compares as a signed number; with three items -1 to 2 pass and 3
    // throws.
    if (index < -1 || index >= count())
        throw std::out_of_range("Нет пункта " + std::to_string(index) + " в " + objectName().toStdString());
    if (index >= 0) {
        m_buttons[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; it lets go only while not exclusive.
    m_group->setExclusive(false);
    for (QRadioButton* b : m_buttons) b->setChecked(false);
    m_group->setExclusive(true);
}

VariantList::VariantList(const QString& name, const QStringList& items, QWidget* parent)
    : QComboBox(parent) {
    setObjectName(name);
    addItems(items);
    // Qt makes the first item current when items go into an empty combo box, so the reset must
    // follow addItems.
    setCurrentIndex(-1);
}

}  // namespace reports
