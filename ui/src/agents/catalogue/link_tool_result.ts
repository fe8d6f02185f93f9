const LINKED_KEYS: Readonly<Record<string, string>> = { editorPath: 'editorUrl', sharePath: 'shareUrl' };

/**
 * A deep copy of a tool's result in which every `editorPath` or `sharePath` that starts with "/"
 * is followed by its address on `origin` (`editorUrl`, `shareUrl`).
 */
export function link_tool_result(result: unknown, origin: string): unknown {
  if (Array.isArray(result)) return result.map((element) => link_tool_result(element, origin));
  if (typeof result !== 'object' || result === null) return result;
  const copy: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(result)) {
    copy[key] = link_tool_result(value, origin);
    const linked = LINKED_KEYS[key];
    if (linked !== undefined && typeof value === 'string' && value.startsWith('/')) copy[linked] = `${origin}${value}`;
  }
  return copy;
}
