#pragma once
// Typed contract messages: a function call's inputs, its decoded output, an
// event, and a deployment. Concrete message classes describe their ABI (names,
// types, positions) and expose their properties as values; the client turns
// them into call data and back.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ethereum/abi.h"

namespace platform::eth {

std::vector<AbiType> TypesOf(std::span<const AbiParameter> parameters);

class FunctionMessage {
 public:
  virtual ~FunctionMessage() = default;
  virtual std::string_view FunctionName() const = 0;
  // Inputs in position order.
  virtual std::vector<AbiParameter> InputParameters() const = 0;
  virtual std::vector<AbiValue> InputValues() const = 0;
  // The result's type, for a function that has one.
  virtual std::optional<AbiType> ResultType() const { return std::nullopt; }

  std::string Signature() const;
  std::array<uint8_t, 4> Selector() const;
  // Selector then the encoded inputs. Throws AbiError for an unsuitable value.
  Bytes CallData() const;
};

class FunctionOutput {
 public:
  virtual ~FunctionOutput() = default;
  virtual std::vector<AbiParameter> OutputParameters() const = 0;
  // Given values decoded for exactly OutputParameters().
  virtual void SetOutputValues(std::vector<AbiValue> values) = 0;

  // Decodes a call's result data into this message. Throws AbiError.
  void Decode(std::span<const uint8_t> data);
};

// An output with the one property ReturnValue1.
template <AbiType kType, class Value>
class SingleValueOutput : public FunctionOutput {
 public:
  Value ReturnValue1{};
  std::vector<AbiParameter> OutputParameters() const override { return {{kType, "", 1}}; }
  void SetOutputValues(std::vector<AbiValue> values) override {
    ReturnValue1 = std::get<Value>(std::move(values.at(0)));
  }
};

class EventMessage {
 public:
  virtual ~EventMessage() = default;
  virtual std::string_view EventName() const = 0;
  virtual std::vector<AbiParameter> EventParameters() const = 0;
  virtual std::vector<AbiValue> EventValues() const = 0;
  virtual void SetEventValues(std::vector<AbiValue> values) = 0;

  std::string Signature() const;
  std::array<uint8_t, 32> Topic() const;

  struct Log {
    std::vector<Word> topics;
    Bytes data;
  };
  // The log this event writes: its topic, the indexed parameters as topics,
  // the others ABI-encoded as data. Indexed parameters must be static.
  Log EncodeLog() const;
  // Reads a log of this event. Throws AbiError when the first topic is not
  // this event's, the topic count is wrong, or the data does not decode.
  void DecodeLog(std::span<const Word> topics, std::span<const uint8_t> data);
};

class ContractDeploymentMessage {
 public:
  explicit ContractDeploymentMessage(std::string byteCode) : byteCode_(std::move(byteCode)) {}
  virtual ~ContractDeploymentMessage() = default;
  // The contract code as "0x" and hexadecimal digits.
  const std::string& ByteCode() const { return byteCode_; }
  // The code's bytes; empty for "0x". Throws HexError for a text that is not hex.
  Bytes Code() const { return FromHex(byteCode_); }

 private:
  std::string byteCode_;
};

}  // namespace platform::eth
