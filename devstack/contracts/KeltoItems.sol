// SPDX-License-Identifier: MIT
pragma solidity ^0.8.24;

import {KeltoAssetToken} from "./KeltoAssetToken.sol";

contract KeltoItems is KeltoAssetToken {
    constructor(address initialOwner) KeltoAssetToken("Kelto Items", "KITM", initialOwner) {}
}
