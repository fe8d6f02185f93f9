import { describe, expect, it } from 'vitest';
import {
  guide_link_status,
  invalid_message,
  is_changed,
  level_description,
  LEVELS,
  lock_message,
  public_address,
  public_link_usable,
  read_sharing_record,
  sharing_set_args,
  type SharingChoice,
  type SharingRecord,
  start_choice,
} from './sharing_model';

const RECORD: SharingRecord = read_sharing_record({
  library: 'org',
  visibility: 'people',
  canChange: false,
  isCreator: false,
  createdBy: 'Grace',
  enabled: true,
  people: [
    { userId: 'u1', name: 'Ada' },
    { userId: 'u2', name: 'Bob', left: true },
  ],
  workspaces: [
    { id: 'w1', name: 'Acme' },
    { id: 'w2', name: 'Old', archived: true },
  ],
})!;

describe('the lock over the levels', () => {
  it.each<[string, Partial<SharingRecord>, boolean, string, string | null]>([
    ['none for a viewer who may change it', { canChange: true }, false, 'video', null],
    ['the personal library', { library: 'personal' }, false, 'video', 'Your personal library is only you.'],
    ['visibility off', { enabled: false }, true, 'video', 'Item visibility is turned off for this installation.'],
    ['the named creator', {}, false, 'sop', 'Only Grace, who made this guide, or an organization admin can change who sees it.'],
    ['an unknown creator', { createdBy: null }, false, 'doc', 'Only the person who made this article or an organization admin can change who sees it.'],
    ['a read-only seat of the creator', { isCreator: true }, false, 'video', "You have a read-only seat in this organization, so you can't change who sees this."],
    ['a read-only seat of an admin', {}, true, 'screenshot', "You have a read-only seat in this organization, so you can't change who sees this."],
  ])('says %s', (_case, patch, admin, kind, message) => {
    expect(lock_message({ ...RECORD, ...patch }, admin, kind as 'video')).toBe(message);
  });

  it.each<[string, Partial<SharingRecord>, string]>([
    ['the creator', { isCreator: true }, "Only you. Organization admins can't see it."],
    ['someone else, naming the creator', {}, "Only Grace. Organization admins, you included, can't see it."],
    ['someone else, the creator unknown', { createdBy: null }, "Only the person who made it. Organization admins, you included, can't see it."],
  ])('describes "Only me" to %s', (_case, patch, text) => {
    expect(level_description(LEVELS[0]!, { ...RECORD, ...patch })).toBe(text);
  });
});

describe('changed and invalid choices', () => {
  const start = start_choice(RECORD);
  const choice = (patch: Partial<SharingChoice>): SharingChoice => ({ ...start, ...patch });

  it('starts without the people who left and the archived workspaces', () => {
    expect([...start.people]).toEqual(['u1']);
    expect([...start.workspaces]).toEqual(['w1']);
  });

  it.each<[string, SharingRecord, SharingChoice, boolean, string | null]>([
    ['a record with a departed person is changed from the start', RECORD, start, true, null],
    ['the stored people, departed included, are unchanged', RECORD, choice({ people: new Set(['u1', 'u2']) }), false, null],
    ['another level is changed', RECORD, choice({ level: 'org' }), true, null],
    ['nobody chosen is invalid', RECORD, choice({ people: new Set() }), true, 'Choose at least one person to share with.'],
    ['no workspace chosen is invalid', RECORD, choice({ level: 'workspace', workspaces: new Set() }), true, 'Choose at least one client workspace to share with.'],
    ['the workspaces without the archived one are changed', { ...RECORD, visibility: 'workspace' }, choice({ level: 'workspace' }), true, null],
    ['the stored workspaces are unchanged', { ...RECORD, visibility: 'workspace' }, choice({ level: 'workspace', workspaces: new Set(['w2', 'w1']) }), false, null],
    ['the same plain level is unchanged', { ...RECORD, visibility: 'org' }, choice({ level: 'org', people: new Set() }), false, null],
  ])('%s', (_case, record, picked, changed, invalid) => {
    expect(is_changed(record, picked)).toBe(changed);
    expect(invalid_message(picked)).toBe(invalid);
  });

  it('sends the people only for "people" and the workspaces only for "workspace"', () => {
    expect(sharing_set_args('video', 'v1', start)).toEqual({ kind: 'video', id: 'v1', visibility: 'people', people: ['u1'] });
    expect(sharing_set_args('sop', 's1', choice({ level: 'workspace' }))).toEqual({ kind: 'sop', id: 's1', visibility: 'workspace', workspaceIds: ['w1'] });
    expect(sharing_set_args('doc', 'd1', choice({ level: 'org' }))).toEqual({ kind: 'doc', id: 'd1', visibility: 'org' });
  });
});

describe('the public link', () => {
  it.each<[boolean, Partial<SharingRecord> | null, boolean, boolean]>([
    [false, {}, false, true],
    [true, null, false, true],
    [true, {}, false, false],
    [true, { canChange: true }, false, true],
    [true, { isCreator: true }, false, true],
    [true, {}, true, true],
  ])('with visibility %s, record %j and admin %s the switch is usable: %s', (on, patch, admin, usable) => {
    expect(public_link_usable(on, patch === null ? null : { ...RECORD, ...patch }, admin)).toBe(usable);
  });

  it('builds the address of each kind from the origin without its trailing slash', () => {
    expect(public_address('https://app.test/', 'video', 'tok')).toBe('https://app.test/v/tok');
    expect(public_address('https://app.test', 'screenshot', 'a b')).toBe('https://app.test/s/a%20b');
    expect(public_address('https://app.test', 'sop', 'tok')).toBe('https://app.test/p/tok');
    expect(public_address('https://app.test', 'sop', null)).toBeNull();
  });

  it.each([
    ['private', 'Off. Only people in your library can open it.'],
    ['password', 'On, with a password.'],
    ['public', 'On. Anyone with the link can open it.'],
    [undefined, 'On. Anyone with the link can open it.'],
  ])('reads a guide with access %j as %j', (access, text) => expect(guide_link_status(access)).toBe(text));

  it('reads an odd record field by field, an unknown level as the narrowest', () => {
    expect(read_sharing_record([])).toBeNull();
    expect(read_sharing_record({ visibility: 'everyone', people: [{ name: 'no id' }, 'x'], workspaces: 'none' })).toMatchObject({
      library: 'personal',
      visibility: 'private',
      people: [],
      workspaces: [],
    });
  });
});
