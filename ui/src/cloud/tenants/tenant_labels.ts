/** A name's initials for an avatar without a picture: "?" without a word, else one or two letters, in upper case. */
export function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter((word) => word !== '');
  const first = words[0];
  if (first === undefined) return '?';
  const last = words.length > 1 ? words[words.length - 1]! : '';
  // By code point, so a name that starts with an emoji or a surrogate pair keeps it whole.
  return `${[...first][0] ?? ''}${[...last][0] ?? ''}`.toUpperCase();
}

/** A member's role as people read it: the part after the last ":", capitalised, "_" as spaces; "Member" when empty. */
export function role_label(role: string | null | undefined): string {
  const text = role ?? '';
  const bare = text.slice(text.lastIndexOf(':') + 1);
  if (bare === '') return 'Member';
  return (bare.charAt(0).toUpperCase() + bare.slice(1)).replaceAll('_', ' ');
}
