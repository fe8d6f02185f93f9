/** A client reviewer saved for the library or a workspace. */
export interface SavedClient {
  readonly id: string;
  readonly name: string;
  readonly email: string;
  readonly company: string;
  readonly role: string;
  readonly lastUsedAt: number | null;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

export function read_saved_clients(answer: unknown): SavedClient[] {
  return (Array.isArray(answer) ? answer : []).flatMap((entry: unknown) => {
    if (typeof entry !== 'object' || entry === null) return [];
    const record = entry as Record<string, unknown>;
    if (typeof record._id !== 'string' || record._id === '') return [];
    const lastUsedAt = typeof record.lastUsedAt === 'number' && Number.isFinite(record.lastUsedAt) ? record.lastUsedAt : null;
    return [{ id: record._id, name: text(record.name), email: text(record.email), company: text(record.company), role: text(record.role), lastUsedAt }];
  });
}

/** Every word of the query, in lower case, occurs in the reviewer's name, e-mail, company and role. */
export function client_matches(client: Pick<SavedClient, 'name' | 'email' | 'company' | 'role'>, query: string): boolean {
  const haystack = [client.name, client.email, client.company, client.role].join(' ').toLowerCase();
  return query.toLowerCase().split(/\s+/).filter((word) => word !== '').every((word) => haystack.includes(word));
}

const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? Math.round(value) : 0);

/** "1 added, 1 updated, 1 line skipped". */
export function import_result_text(reply: unknown): string {
  const record = typeof reply === 'object' && reply !== null ? (reply as Record<string, unknown>) : {};
  const skipped = count(record.invalidCount);
  return `${count(record.added)} added, ${count(record.updated)} updated${skipped === 0 ? '' : `, ${skipped} ${skipped === 1 ? 'line' : 'lines'} skipped`}`;
}

/** A refused save or import: the backend's data text, else the line after its uncaught-error marker, else the fallback. */
export function saved_clients_failure(error: unknown, fallback: string): string {
  const data: unknown = typeof error === 'object' && error !== null && 'data' in error ? error.data : undefined;
  if (typeof data === 'string' && data.trim() !== '') return data;
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  const thrown = /Uncaught (?:ConvexError|Error):\s+([^\n]*)/.exec(message);
  return thrown !== null && (thrown[1] ?? '').trim() !== '' ? thrown[1]!.trim() : fallback;
}

/** The form's fields as the backend takes them: company and role left out when empty. */
export function client_form_args(form: { readonly name: string; readonly email: string; readonly company: string; readonly role: string }): Record<string, string> {
  const company = form.company.trim();
  const role = form.role.trim();
  return { name: form.name.trim(), email: form.email.trim(), ...(company === '' ? {} : { company }), ...(role === '' ? {} : { role }) };
}
