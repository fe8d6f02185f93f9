import { describe, expect, it } from 'vitest';
import { allowance_bytes, brand_color, cut_stage_label, cuts_in, dashboard_counters, type DashboardFilter, is_overdue, read_dashboard, read_workspace_summaries } from './dashboard_model';

const NOW = Date.UTC(2026, 4, 1, 12);
const cut = (id: string, stage: string, dueAt: number | null, stale = false) => ({ id, workspaceId: 'w', title: id, cut: 1, stage, stale, dueAt });
const dashboard = read_dashboard({
  workspaces: 3,
  items: [
    cut('late-client', 'client', NOW - 60_000),
    cut('late-approved', 'approved', NOW - 60_000),
    cut('late-changes', 'changes_requested', NOW - 60_000),
    cut('ready-stale', 'approved', null, true),
    cut('due-later', 'internal', NOW + 60_000),
    { title: 'no id' },
  ],
});

describe('the client dashboard', () => {
  it.each([
    ['client', NOW - 60_000, true],
    ['approved', NOW - 60_000, false],
    ['changes_requested', NOW - 1, false],
    ['final', NOW + 1, false],
    ['internal', null, false],
  ] as const)('a cut in stage %s due at %s is overdue: %s', (stage, dueAt, overdue) => {
    expect(is_overdue({ stage, dueAt }, NOW)).toBe(overdue);
  });

  it.each<[DashboardFilter, string[]]>([
    ['all', ['late-client', 'late-approved', 'late-changes', 'ready-stale', 'due-later']],
    ['overdue', ['late-client']],
    ['changes', ['late-changes']],
    ['ready', ['late-approved']],
  ])('filter %s lists %j', (filter, ids) => {
    expect(cuts_in(filter, dashboard.items, NOW).map((one) => one.id)).toEqual(ids);
  });

  it('counts the four counters and names stages', () => {
    expect(dashboard_counters(dashboard, NOW)).toEqual({ workspaces: 3, overdue: 1, changes: 1, ready: 1 });
    expect([cut_stage_label('approved', false), cut_stage_label('approved', true), cut_stage_label('on_hold_now', false)]).toEqual(['Ready for delivery', 'Cut changed', 'on hold now']);
  });

  it('sends allowances in bytes and paints only real colours', () => {
    expect([allowance_bytes(1.5), allowance_bytes(250), allowance_bytes(0.0000001)]).toEqual([1_572_864, 262_144_000, 0]);
    expect(read_workspace_summaries([{ _id: 'w1', name: 'Acme', brandColor: 'red;background:url(x)' }, { _id: 'w2', brandColor: '#FFaa00' }, { name: 'no id' }]).map((one) => [one.id, one.name, one.brandColor])).toEqual([
      ['w1', 'Acme', '#2563eb'],
      ['w2', 'Client workspace', '#FFaa00'],
    ]);
    expect(brand_color(undefined)).toBe('#2563eb');
  });
});
