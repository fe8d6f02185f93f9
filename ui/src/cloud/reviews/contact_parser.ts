/** A client contact read from typed or pasted text. */
export interface ParsedContact {
  readonly name: string;
  readonly email: string;
  readonly company?: string;
  readonly role?: string;
}

const LONGEST_FIELD = 120;
const LONGEST_ADDRESS = 320;
const SEPARATORS = /[,;\t]/;
const HEADER = /^"?name"?\s*[,;\t]\s*"?e-?mail"?/i;
const ADDRESS_PART = '[^\\s@<>(),;:"]+';
const ADDRESS = new RegExp(`^${ADDRESS_PART}@${ADDRESS_PART}\\.${ADDRESS_PART}$`);

/** The address trimmed and lower-cased when it is a valid one, else null. */
export function valid_address(text: string): string | null {
  const address = text.trim().toLowerCase();
  return address.length <= LONGEST_ADDRESS && ADDRESS.test(address) ? address : null;
}

/** Control characters out, trimmed, at most 120 characters. */
export function clean_field(text: string): string {
  return text.replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/g, '').trim().slice(0, LONGEST_FIELD);
}

/** "ada.lovelace@x.test" reads as "Ada Lovelace"; "Client" when the address gives nothing. */
export function name_from_address(address: string): string {
  const local = address.split('@')[0] ?? '';
  const words = local.split(/[._+-]/).filter((piece) => piece !== '').map((piece) => piece[0]!.toUpperCase() + piece.slice(1));
  return words.join(' ').slice(0, LONGEST_FIELD) || 'Client';
}

const unquoted = (text: string) => text.trim().replace(/^"(.*)"$/, '$1');

function contact(name: string, email: string, company: string | undefined, role: string | undefined): ParsedContact {
  const cleanName = clean_field(name);
  return {
    name: cleanName === '' ? name_from_address(email) : cleanName,
    email,
    ...(company === undefined || company === '' ? {} : { company }),
    ...(role === undefined || role === '' ? {} : { role }),
  };
}

function bracketed(line: string): ParsedContact | null {
  const match = /^([^<]*)<([^>]*)>(.*)$/.exec(line);
  if (match === null) return null;
  const email = valid_address(match[2] ?? '');
  if (email === null) return null;
  const fields = (match[3] ?? '').split(SEPARATORS).map((field) => field.trim()).filter((field, index) => index > 0 || field !== '');
  return contact(unquoted(match[1] ?? ''), email, fields[0], fields[1]);
}

function separated(line: string): ParsedContact | null {
  const fields = line.split(SEPARATORS).map(unquoted);
  const at = fields.findIndex((field) => valid_address(field) !== null);
  if (at === -1) return null;
  const email = valid_address(fields[at]!)!;
  const rest = fields.filter((_, index) => index !== at).map(clean_field);
  return at === 0 ? contact('', email, rest[0], rest[1]) : contact(rest[0] ?? '', email, rest[1], rest[2]);
}

/** One contact per line of a name with an address, a bare address or a CSV row; a header, bad lines and repeated addresses are skipped. */
export function parse_contacts(text: string): ParsedContact[] {
  const seen = new Set<string>();
  const contacts: ParsedContact[] = [];
  for (const raw of text.split(/\r\n|\r|\n/)) {
    const line = raw.trim();
    if (line === '' || HEADER.test(line)) continue;
    const parsed = bracketed(line) ?? separated(line);
    if (parsed === null || seen.has(parsed.email)) continue;
    seen.add(parsed.email);
    contacts.push(parsed);
  }
  return contacts;
}
