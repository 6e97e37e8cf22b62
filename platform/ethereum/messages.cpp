/*
 * Turns messages into ABI bytes and back, asking the concrete class for its names, types and
 * values through virtual methods. A signature built from the name and parameter types is hashed
 * into the selector that opens call data or the topic that opens a log. Decoding runs the other
 * way and hands the values to the class in parameter order, once all of them have been read.
 */
#include "platform/ethereum/messages.h"

#include <algorithm>

#include "platform/ethereum/keccak.h"

namespace platform::eth {

std::vector<AbiType> TypesOf(std::span<const AbiParameter> parameters) {
  std::vector<AbiType> types;
  types.reserve(parameters.size());
  for (const auto& p : parameters) types.push_back(p.type);
  return types;
}

std::string FunctionMessage::Signature() const {
  const auto params = InputParameters();
  return CanonicalSignature(FunctionName(), TypesOf(params));
}

std::array<uint8_t, 4> FunctionMessage::Selector() const { return FunctionSelector(Signature()); }

Bytes FunctionMessage::CallData() const {
  const auto params = InputParameters();
  const auto values = InputValues();
  // Types and values are matched by position, so both lists must keep the same order.
  const Bytes args = EncodeParameters(TypesOf(params), values);
  Bytes out;
  out.reserve(4 + args.size());
  const auto sel = Selector();
  out.insert(out.end(), sel.begin(), sel.end());
  out.insert(out.end(), args.begin(), args.end());
  return out;
}

void FunctionOutput::Decode(std::span<const uint8_t> data) {
  const auto params = OutputParameters();
  // Decoding finishes before the setter is called, so a throw leaves the message's earlier values
  // in place.
  SetOutputValues(DecodeParameters(TypesOf(params), data));
}

std::string EventMessage::Signature() const {
  const auto params = EventParameters();
  return CanonicalSignature(EventName(), TypesOf(params));
}

std::array<uint8_t, 32> EventMessage::Topic() const { return EventTopic(Signature()); }

EventMessage::Log EventMessage::EncodeLog() const {
  const auto params = EventParameters();
  const auto values = EventValues();
  Log log;
  log.topics.push_back(Topic());
  std::vector<AbiType> dataTypes;
  std::vector<AbiValue> dataValues;
  // Splits the parameters in one pass: for an indexed, a plain and an indexed one, topics becomes
  // signature hash, first, third, and data holds the second.
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].indexed) {
      if (IsDynamic(params[i].type))
        throw AbiError(AbiError::Kind::InvalidValue, "indexed dynamic parameters are not supported");
      const AbiType t[] = {params[i].type};
      // at() throws std::out_of_range when the class gives fewer values than parameters. A static
      // value is taken to encode to one word, the size of a topic.
      const Bytes w = EncodeParameters(t, std::span(&values.at(i), 1));
      Word topic{};
      std::copy(w.begin(), w.end(), topic.begin());
      log.topics.push_back(topic);
    } else {
      dataTypes.push_back(params[i].type);
      dataValues.push_back(values.at(i));
    }
  }
  log.data = EncodeParameters(dataTypes, dataValues);
  return log;
}

void EventMessage::DecodeLog(std::span<const Word> topics, std::span<const uint8_t> data) {
  const auto params = EventParameters();
  const size_t indexed =
      static_cast<size_t>(std::count_if(params.begin(), params.end(), [](auto& p) { return p.indexed; }));
  if (topics.empty() || topics[0] != Topic())
    throw AbiError(AbiError::Kind::Malformed, std::string(EventName()) + ": first topic is not this event's");
  // This count keeps topics[topic] in range below: two indexed parameters need three topics, the
  // event's own included.
  if (topics.size() != indexed + 1)
    throw AbiError(AbiError::Kind::Malformed, std::string(EventName()) + ": " + std::to_string(topics.size()) +
                                                  " topics for " + std::to_string(indexed) +
                                                  " indexed parameters");
  std::vector<AbiType> dataTypes;
  for (const auto& p : params)
    if (!p.indexed) dataTypes.push_back(p.type);
  auto dataValues = DecodeParameters(dataTypes, data);
  std::vector<AbiValue> values;
  // Topic 0 is the signature hash, so indexed values start at 1, while next walks the plain values
  // decoded from data.
  size_t topic = 1, next = 0;
  for (const auto& p : params) {
    if (p.indexed) {
      if (IsDynamic(p.type)) {
        // A dynamic indexed value travels as its hash only.
        values.emplace_back(Bytes(topics[topic].begin(), topics[topic].end()));
      } else {
        const AbiType t[] = {p.type};
        values.push_back(std::move(DecodeParameters(t, topics[topic])[0]));
      }
      ++topic;
    } else {
      values.push_back(std::move(dataValues[next++]));
    }
  }
  SetEventValues(std::move(values));
}

}  // namespace platform::eth
