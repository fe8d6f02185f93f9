import { describe, expect, it } from 'vitest';
import { footage_title, pack_badge, participant_text, read_packs, read_requests, read_rounds, read_workspace_detail, request_state, round_is_stale, size_text, teammates_text, type WorkspaceRole, workspace_rights, workspace_tabs } from './workspace_model';

describe('client workspace rules', () => {
  it.each<[WorkspaceRole, boolean, { manage: boolean; edit: boolean; owner: boolean }]>([
    ['owner', false, { manage: true, edit: true, owner: true }],
    ['manager', false, { manage: true, edit: true, owner: false }],
    ['editor', false, { manage: false, edit: true, owner: false }],
    ['viewer', false, { manage: false, edit: false, owner: false }],
    ['owner', true, { manage: false, edit: false, owner: true }],
  ])('a %s (archived %s) may %j', (role, archived, rights) => expect(workspace_rights(role, archived)).toEqual(rights));

  it('offers the saved clients tab only with reviews on to those who may edit', () => {
    expect(workspace_tabs(true, true)).toEqual(['reviews', 'clients', 'videos', 'recordings', 'deliveries', 'team', 'settings', 'activity']);
    expect(workspace_tabs(true, false)).not.toContain('clients');
    expect(workspace_tabs(false, true)).not.toContain('clients');
  });

  it.each([
    [0, '0 KB'],
    [1, '1 KB'],
    [1025, '2 KB'],
    [1_048_575, '1024 KB'],
    [1_048_576, '1.0 MB'],
    [1_572_864, '1.5 MB'],
  ])('%d bytes read %s', (bytes, shown) => expect(size_text(bytes)).toBe(shown));

  it('reads requests as closed, expired or open, and hides footage not uploaded yet', () => {
    const now = Date.UTC(2026, 2, 1);
    expect([request_state({ revoked: true, expiresAt: now + 1 }, now), request_state({ revoked: false, expiresAt: now - 1 }, now), request_state({ revoked: false, expiresAt: now + 1 }, now)]).toEqual(['Closed', 'Expired', 'Open']);
    const { submissions } = read_requests({ requests: [], submissions: [{ _id: 's1', status: 'reserved' }, { _id: 's2', status: 'uploaded', filename: 'take.two.mov', url: 'https://store.test/s2' }] });
    expect(submissions.map((one) => one.id)).toEqual(['s2']);
    expect([footage_title('take.two.mov'), footage_title('.hidden'), footage_title('noext')]).toEqual(['take.two', '.hidden', 'noext']);
  });

  it('marks a changed round stale unless a newer round replaced it, and a changed pack', () => {
    const rounds = read_rounds([
      { _id: 'r1', stage: 'client', current: false, snapshot: { title: 'Cut', captions: [{}, {}], transcript: 'hi' } },
      { _id: 'r2', stage: 'superseded', current: false },
      { _id: 'r3', stage: 'final' },
    ]);
    expect(rounds.map(round_is_stale)).toEqual([true, false, false]);
    expect([rounds[0]!.captions, rounds[0]!.hasTranscript, rounds[2]!.hasTranscript]).toEqual([2, true, false]);
    const [pack, changed] = read_packs([{ _id: 'p1', status: 'in_progress' }, { _id: 'p2', status: 'ready', current: false }]);
    expect([pack_badge(pack!), pack_badge(changed!)]).toEqual(['in progress', 'Cut changed — review again']);
  });

  it('counts the owner among the teammates and marks who answered', () => {
    expect([teammates_text(0), teammates_text(2)]).toEqual(['1 teammate', '3 teammates']);
    expect(['approved', 'changes_requested', 'pending'].map((status) => participant_text({ name: 'Kat', status }))).toEqual(['Kat ✓', 'Kat ✕', 'Kat']);
  });

  it('reads an unknown role as a viewer, and nothing without the workspace', () => {
    expect(read_workspace_detail({ workspace: { name: 'Acme', brandColor: 'red;background:url(x)' }, role: 'admin' })).toMatchObject({ role: 'viewer', workspace: { brandColor: '#2563eb' } });
    expect(read_workspace_detail({ role: 'owner' })).toBeNull();
  });
});
