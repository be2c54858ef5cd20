#pragma once

#include <QVector>

#include <algorithm>

// The middle value of a benchmark's runs (the upper one of an even count); 0 for none.
inline double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}
