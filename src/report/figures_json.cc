// The JSON figure file, written with RapidJSON's PrettyWriter: it escapes
// every string fully ('"', '\' and control characters), writes integers in
// one way on every system, and indents by two blanks. The 48 counters of
// an event stay on one line.

#include "report/figures_json.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>

#include "report/cp437_utf8.h"

namespace quendrax {

namespace {

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// "2026-09-18T00:00:41": ISO 8601, the local time as the log gave it.
void WriteStamp(JsonWriter& writer, const char* key, const LogTime& t) {
  char text[64];
  const int length =
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d",
                    t.year + 1900, t.month + 1, t.day, t.hour, t.minute,
                    t.second);
  writer.Key(key);
  writer.String(text, static_cast<rapidjson::SizeType>(length));
}

// Bytes of code page 437 as a JSON string of their glyphs.
void WriteCp437(JsonWriter& writer, const char* text, size_t size) {
  std::string utf8;
  AppendCp437AsUtf8(utf8, text, size);
  writer.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
}

void WriteEvent(JsonWriter& writer, const FigureSources& sources,
                int32_t e) {
  const EventType& event = sources.tables.Events[static_cast<size_t>(e)];
  const int64_t seconds = EventSeconds(sources.tables, e);
  writer.StartObject();
  writer.Key("name");
  WriteCp437(writer, event.name.data(),
             std::char_traits<char>::length(event.name.data()));
  writer.Key("graph");
  const char graph = static_cast<char>(event.graphChar);
  WriteCp437(writer, &graph, 1);
  writer.Key("color");
  writer.Int(event.color);
  writer.Key("seconds");
  writer.Int64(seconds);
  // The legend's rounding, also for an event the legend does not list.
  writer.Key("percent");
  writer.Int64(RoundedPercent(seconds, sources.stats.TotalSeconds));
  writer.Key("slots");
  writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
  writer.StartArray();
  for (int64_t slot : *event.slots) writer.Int64(slot);
  writer.EndArray();
  writer.SetFormatOptions(rapidjson::kFormatDefault);
  writer.EndObject();
}

}  // namespace

std::string JsonFigures(const FigureSources& sources) {
  rapidjson::StringBuffer buffer;
  JsonWriter writer(buffer);
  writer.SetIndent(' ', 2);
  const Statistics& stats = sources.stats;
  writer.StartObject();
  writer.Key("format");
  writer.Int(1);
  WriteStamp(writer, "start", sources.first);
  WriteStamp(writer, "end", sources.last);
  writer.Key("window");
  writer.StartObject();
  writer.Key("from");
  writer.Int(sources.workFrom);
  writer.Key("to");
  writer.Int(WindowEnd(sources.workFrom, sources.workTo));
  writer.EndObject();
  writer.Key("total_seconds");
  writer.Int64(stats.TotalSeconds);
  writer.Key("busy_percent");
  writer.Int64(stats.BusyPercent);
  writer.Key("idle_percent");
  writer.Int64(stats.IdlePercent);
  if (sources.lines > 0) {
    writer.Key("lines");
    writer.Int(sources.lines);
    writer.Key("peak");
    writer.Int(sources.peak);
  }
  writer.Key("events");
  writer.StartArray();
  for (int32_t e = 0; e < sources.tables.EventCount; ++e) {
    WriteEvent(writer, sources, e);
  }
  writer.EndArray();
  writer.EndObject();
  std::string json(buffer.GetString(), buffer.GetSize());
  json += '\n';
  return json;
}

}  // namespace quendrax
