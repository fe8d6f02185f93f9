import { describe, expect, it } from 'vitest';
import { parse_contacts } from './contact_parser';
import { default_due_field, due_text, initials, review_stage_badge, review_summary } from './review_texts';

describe('contact parsing', () => {
  it.each([
    [
      'names with bracketed addresses, a company and a role',
      'Ada Lovelace <Ada@Example.com>, Analytical, Lead\n"Grace H." <grace@navy.test>; Navy\nAlan <alan@x.test>',
      [
        { name: 'Ada Lovelace', email: 'ada@example.com', company: 'Analytical', role: 'Lead' },
        { name: 'Grace H.', email: 'grace@navy.test', company: 'Navy' },
        { name: 'Alan', email: 'alan@x.test' },
      ],
    ],
    [
      'a CSV table with a quoted header',
      '"Name","E-mail","Company","Role"\nBob,bob@acme.test,Acme,CTO\n"Eve";"eve@acme.test"',
      [
        { name: 'Bob', email: 'bob@acme.test', company: 'Acme', role: 'CTO' },
        { name: 'Eve', email: 'eve@acme.test' },
      ],
    ],
    ['a bare address names itself from its local part', 'mary-jane.watson+pr@daily.test\t Bugle \t Photographer', [{ name: 'Mary Jane Watson Pr', email: 'mary-jane.watson+pr@daily.test', company: 'Bugle', role: 'Photographer' }]],
    ['an address that gives no name', '+_@x.test', [{ name: 'Client', email: '+_@x.test' }]],
    ['control characters and long names are cleaned', `${'N\u0007'.repeat(70)}, n@x.test`, [{ name: 'N'.repeat(70), email: 'n@x.test' }]],
    ['a name is cut to 120', `${'a'.repeat(130)} <a@x.test>`, [{ name: 'a'.repeat(120), email: 'a@x.test' }]],
    ['repeated addresses keep the first', 'A <a@x.test>\nAgain <A@X.TEST>', [{ name: 'A', email: 'a@x.test' }]],
    ['lines without an address are ignored', 'just a name\nno-at.test\na@b\na@b.\n<bad@>\n\n  ', []],
    ['addresses with forbidden characters', 'x y@a.test\n"q"@a.test\na@b(c).test', []],
    ['an address over 320 characters', `${'l'.repeat(310)}@example.test`, []],
  ])('reads %s', (_case, text, contacts) => {
    expect(parse_contacts(text)).toEqual(contacts);
  });
});

describe('review texts', () => {
  it.each([
    [2, 1, false, 'Internal review first (2 teammates), then 1 client.'],
    [1, 0, true, 'Internal review first (1 teammate), then your final sign-off.'],
    [0, 3, true, 'Straight to 3 clients, then your final sign-off.'],
    [0, 1, false, 'Straight to 1 client.'],
    [0, 0, true, 'Pick at least one teammate or client.'],
  ])('sums up %i teammates and %i clients (workspace %s)', (teammates, clients, workspace, text) => {
    expect(review_summary(teammates, clients, workspace)).toBe(text);
  });

  const NOW = Date.UTC(2026, 2, 10, 12, 0);
  it.each([
    [null, 'No due date'],
    [NOW - 60_000, 'Overdue · Mar 10'],
    [NOW + 30 * 3_600_000, 'Due Wed 6:00 PM'],
    [NOW + 36 * 3_600_000, 'Due Mar 12'],
    [NOW + 9 * 86_400_000, 'Due Mar 19'],
  ])('says when %s is due', (dueAt, text) => {
    expect(due_text(dueAt, NOW, 'en-US', 'UTC')).toBe(text);
  });

  it('badges stages, starts due in three days at five, and draws initials', () => {
    expect([review_stage_badge('final'), review_stage_badge('on_hold')]).toEqual([
      { label: 'Final sign-off', tone: 'warning' },
      { label: 'on hold', tone: 'neutral' },
    ]);
    expect(default_due_field(new Date(2026, 11, 30, 9, 15))).toBe('2027-01-02T17:00');
    expect([initials('Ada King Lovelace'), initials('grace'), initials('  ')]).toEqual(['AL', 'G', '?']);
  });
});
