/** The value of JSON text; none when there is no text or it does not parse. */
export function parsed_json(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** The entries of stored JSON text that should hold an array; none for missing, unreadable or other text. */
export function stored_array(text: string | null): readonly unknown[] {
  const value = parsed_json(text);
  return Array.isArray(value) ? value : [];
}
