import { describe, expect, it } from 'vitest';
import { client_form_args, client_matches, import_result_text, read_saved_clients, saved_clients_failure } from './saved_clients_model';

describe('saved clients', () => {
  const ada = { name: 'Ada Lovelace', email: 'ada@acme.test', company: 'Acme', role: 'Head of Marketing' };

  it.each([
    ['', true],
    ['  ADA  acme ', true],
    ['marketing lovelace', true],
    ['ada bolt', false],
  ])('matches the query %j: %s', (query, matches) => {
    expect(client_matches(ada, query)).toBe(matches);
  });

  it.each([
    [{ added: 1, updated: 1, invalidCount: 1 }, '1 added, 1 updated, 1 line skipped'],
    [{ added: 3, updated: 0, invalidCount: 2 }, '3 added, 0 updated, 2 lines skipped'],
    [{ added: 2 }, '2 added, 0 updated'],
    [null, '0 added, 0 updated'],
  ])('reports the import %j as %j', (reply, text) => {
    expect(import_result_text(reply)).toBe(text);
  });

  it.each([
    [Object.assign(new Error('x'), { data: 'That e-mail is saved already.' }), 'That e-mail is saved already.'],
    [new Error('[CONVEX M(x)] Uncaught Error: Not a member\n  at save'), 'Not a member'],
    [new Error('Server Error'), 'Could not save'],
    [undefined, 'Could not save'],
  ])('says a refused save as %#', (error, text) => {
    expect(saved_clients_failure(error, 'Could not save')).toBe(text);
  });

  it('sends empty company and role as absent, and reads only rows with an id', () => {
    expect(client_form_args({ name: ' Bo ', email: ' bo@x.test ', company: ' ', role: 'CFO' })).toEqual({ name: 'Bo', email: 'bo@x.test', role: 'CFO' });
    expect(read_saved_clients([{ _id: 'c1', name: 'Bo', email: 'bo@x.test', lastUsedAt: 5 }, { name: 'no id' }, 3])).toEqual([{ id: 'c1', name: 'Bo', email: 'bo@x.test', company: '', role: '', lastUsedAt: 5 }]);
  });
});
