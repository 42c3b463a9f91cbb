#include "table/curve_table.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>
#include <string>

#include "numbers/characters.hpp"
#include "numbers/compact_field.hpp"
#include "numbers/output_fields.hpp"
#include "table/table_format.hpp"

namespace mosfet::table {
namespace {

// A line is built in pieces of at most piece_room bytes: a comma and a number, a header group
// (",", four characters, " V"), a literal.
constexpr std::size_t piece_room = 1 + numbers::compact_general_room;

// Collects one line into a string: for tests and small tables.
class StringSink {
  public:
    explicit StringSink(std::string& line) : line_(line) {}

    // put(char* out) writes at most piece_room bytes at out and returns the end of its text.
    template <class Put>
    void piece(Put put) {
        std::array<char, piece_room> scratch{};
        const char* stop = put(scratch.data());
        line_.append(scratch.data(), static_cast<std::size_t>(stop - scratch.data()));
    }

  private:
    std::string& line_;
};

// Counts the bytes of a line without keeping them.
class CountingSink {
  public:
    template <class Put>
    void piece(Put put) {
        std::array<char, piece_room> scratch{};
        count_ += static_cast<std::size_t>(put(scratch.data()) - scratch.data());
    }
    std::uint64_t count() const { return count_; }

  private:
    std::uint64_t count_ = 0;
};

// Builds lines straight in the channel's output buffer, with nothing allocated and nothing held
// per row. A piece that might not fit in the room left is built aside and appended with
// write_text, which fills the buffer to its last byte before writing it out: the file gets the
// same writes as if whole lines were handed over.
class ChannelSink {
  public:
    ChannelSink(files::Channels& channels, std::int32_t channel)
        : channels_(channels), channel_(channel) {
        take_space();
    }

    template <class Put>
    void piece(Put put) {
        if (static_cast<std::size_t>(end_ - next_) >= piece_room) {
            next_ = put(next_);
            return;
        }
        std::array<char, piece_room> scratch{};
        const char* stop = put(scratch.data());
        commit();
        channels_.write_text(channel_, std::string_view(scratch.data(), stop));
        take_space();
    }

    void end_line() {
        use_space(channels_.commit_line(channel_, static_cast<std::size_t>(next_ - begin_)));
    }

  private:
    void commit() { channels_.commit_output(channel_, static_cast<std::size_t>(next_ - begin_)); }

    void take_space() { use_space(channels_.output_space(channel_)); }

    void use_space(std::span<char> space) {
        begin_ = space.data();
        next_ = begin_;
        end_ = begin_ + space.size();
    }

    files::Channels& channels_;
    std::int32_t channel_;
    char* begin_ = nullptr;  // the free part of the buffer when it was last taken
    char* next_ = nullptr;   // the end of what this sink has written there
    char* end_ = nullptr;
};

template <class Sink>
void append_literal(Sink& sink, std::string_view text) {
    assert(text.size() <= piece_room);
    sink.piece([text](char* out) { return std::copy(text.begin(), text.end(), out); });
}

// "," and x as a compact 15/6 general field.
template <class Sink>
void append_number(Sink& sink, double x) {
    sink.piece([x](char* out) {
        *out = ',';
        return numbers::compact_general_15_6(x, out + 1);
    });
}

template <class Sink>
void append_header(Sink& sink, const SweepPlan& plan) {
    append_literal(sink, header_start);
    for (std::int64_t i = 0; i < plan.curve_count; ++i) {
        const double VG = gate_voltage(plan, i);
        sink.piece([VG](char* out) {
            *out = ',';
            out = numbers::format_fixed(VG, gate_field_width, gate_field_decimals, out + 1);
            return std::copy(gate_unit.begin(), gate_unit.end(), out);
        });
    }
}

// A Bound row is "VD,Bound,I0,...", a plain row "VD,,I0,...": the empty second column keeps the
// currents in the same columns in both forms.
template <class Sink>
void append_row(Sink& sink, const SweepPlan& plan, const TableRow& row) {
    sink.piece([&row](char* out) { return numbers::compact_general_15_6(row.VD, out); });
    if (row.is_bound_row) {
        append_number(sink, row.Bound);
    } else {
        append_literal(sink, ",");
    }
    for (std::int64_t i = 0; i < plan.curve_count; ++i) {
        append_number(sink, curve_current_mA(plan, row.VD, i));
    }
}

}  // namespace

TableExtent measure_curve_table(const SweepPlan& plan, double VDDelta, double VDmax) {
    constexpr std::uint64_t terminator = 2;  // CR LF
    CountingSink header;
    append_header(header, plan);
    TableExtent extent{0, header.count() + terminator};
    run_sweep(plan, VDDelta, VDmax, [&](const TableRow& row) {
        CountingSink line;
        append_row(line, plan, row);
        extent.bytes += line.count() + terminator;
        ++extent.rows;
    });
    return extent;
}

double header_bytes(std::int64_t curve_count) {
    return static_cast<double>(header_start.size()) +
           static_cast<double>(header_group_size) * static_cast<double>(curve_count) + 2.0;
}

std::string header_line(const SweepPlan& plan) {
    std::string line;
    StringSink sink(line);
    append_header(sink, plan);
    return line;
}

std::string row_line(const SweepPlan& plan, const TableRow& row) {
    std::string line;
    append_row_line(line, plan, row);
    return line;
}

void append_row_line(std::string& line, const SweepPlan& plan, const TableRow& row) {
    StringSink sink(line);
    append_row(sink, plan, row);
}

void write_curve_table(files::Channels& channels, const TablePlan& plan, std::int32_t channel,
                       std::string_view base_name) {
    const std::string file_name = files::within({files::Operation::open, channel}, [base_name] {
        return std::string(numbers::trim_blanks(base_name)).append(table_extension);
    });
    channels.open_file(channel, file_name);
    ChannelSink sink(channels, channel);
    append_header(sink, plan.sweep);
    sink.end_line();
    run_sweep(plan.sweep, plan.VDDelta, plan.VDmax, [&](const TableRow& row) {
        append_row(sink, plan.sweep, row);
        sink.end_line();
    });
    channels.close_file(channel);
}

}  // namespace mosfet::table
