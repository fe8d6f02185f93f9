/** The loop count (the NETSCAPE2.0 block's repeat value) and every frame delay of a GIF file. */
export function gifTiming(bytes) {
  const delays = [];
  let loop = null;
  for (let at = 0; at < bytes.length - 18; at += 1) {
    if (bytes[at] === 0x21 && bytes[at + 1] === 0xf9 && bytes[at + 2] === 4) delays.push(bytes[at + 4] | (bytes[at + 5] << 8));
    if (bytes[at] === 0x21 && bytes[at + 1] === 0xff && bytes.subarray(at + 3, at + 14).toString('latin1') === 'NETSCAPE2.0') loop = bytes[at + 16] | (bytes[at + 17] << 8);
  }
  return { delays, loop };
}
