// @vitest-environment jsdom
import '../../../common/testing/dom_setup';
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { signed_in_cloud } from '../../../common/cloud/testing/signed_in';
import { FakeBackend } from '../../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../../desktop/testing/frame_harness';
import { WorkspacePage } from './workspace_page';

const DETAIL = {
  workspace: { name: 'Acme launch', client: 'Acme Corp', brandName: 'Acme', brandColor: '#e11d48', archived: false, revision: 4, templateId: null },
  role: 'owner',
  videos: [{ _id: 'v1', title: 'Spring film', durationMs: 61_400, editRevision: 3 }],
  members: [{ _id: 'm1', name: 'Grace Hopper', email: 'grace@team.test', role: 'editor', revision: 1 }],
  invites: [],
  events: [{ _id: 'e1', detail: 'Grace Hopper joined', actor: 'Grace Hopper', at: Date.UTC(2026, 0, 5, 10) }],
};
const ROUNDS = [
  { _id: 'r1', number: 2, snapshot: { title: 'Spring film', captions: [{}], transcript: 'Hello' }, assignee: 'Ada', dueAt: Date.UTC(2026, 2, 1), clientName: 'Kat', stage: 'internal', current: true, revision: 9, videoId: 'v1' },
  { _id: 'r2', number: 1, snapshot: { title: 'Teaser' }, stage: 'client', current: true, revision: 2, videoId: 'v1', reviewId: 'rv1' },
];

function draw(backend: FakeBackend) {
  const opened: string[] = [];
  const rendered = render_in_main_window(<WorkspacePage workspaceId="w1" />, {
    cloud: signed_in_cloud(backend, {}, { host: { publicOrigin: 'https://app.test', openUrl: async (url) => void opened.push(url), copyText: async () => undefined } }),
  });
  return { ...rendered, opened };
}

const base = () =>
  new FakeBackend(async (name) => (name === 'agencyDelivery:download' ? { url: 'javascript:alert(1)' } : null))
    .answer('agency:detail', DETAIL)
    .answer('agencyReviews:list', ROUNDS)
    .answer('reviews:forWorkspace', [{ _id: 'rv1', title: 'Teaser', number: 1, participants: [{ name: 'Kat', status: 'approved' }, { name: 'Lee', status: 'pending' }], openComments: 2, stage: 'client' }])
    .answer('reviews:composer', { ok: true, candidates: [], emailConfigured: true, editRevision: 3 })
    .answer('reviewContacts:list', [])
    .answer('agencyRequests:list', { requests: [], submissions: [{ _id: 's1', filename: 'take.mov', status: 'uploaded', expectedBytes: 2_097_152, url: 'https://store.test/take.mov', revision: 1 }] })
    .answer('agencyDelivery:list', [{ _id: 'p1', title: 'Spring film', cut: 2, status: 'ready', downloadable: true, files: [{ name: 'film.mp4', bytes: 3_145_728 }] }]);

describe('a client workspace', { timeout: 30_000 }, () => {
  it('heads the page with the brand and lists reviews, then acts on a round only with a note for changes', async () => {
    const backend = base();
    draw(backend);
    expect(await screen.findByRole('heading', { name: 'Acme launch' })).toBeTruthy();
    expect(screen.getByText('1 videos')).toBeTruthy();
    expect(screen.getByText('2 teammates')).toBeTruthy();
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual(['Reviews', 'Clients', 'Videos', 'Recordings', 'Deliveries', 'Team', 'Settings', 'Activity']);
    // The reviews and their rounds are lists of their own, which may come after the heading.
    await waitFor(() => expect(document.querySelector('[data-workspace-review="rv1"]')?.textContent).toContain('Kat ✓, Lee · No due date · 2 open comments'));
    await waitFor(() => expect(document.querySelector('[data-round="r1"]')).not.toBeNull());
    // A round of a review request is listed with the review, not among the earlier rounds.
    const earlier = screen.getByRole('region', { name: 'Earlier review rounds' });
    expect(within(earlier).queryByText(/Teaser/)).toBeNull();
    const round = document.querySelector<HTMLElement>('[data-round="r1"]')!;
    expect(round.textContent).toContain('1 saved captions');
    const changes = within(round).getByRole('button', { name: 'Request changes' }) as HTMLButtonElement;
    await userEvent.type(within(round).getByRole('textbox', { name: 'Note' }), '   ');
    expect(changes.disabled).toBe(true);
    await userEvent.type(within(round).getByRole('textbox', { name: 'Note' }), 'Shorter intro');
    await userEvent.click(changes);
    await waitFor(() => expect(backend.mutations.find((call) => call.name === 'agencyReviews:advance')?.args).toEqual({ roundId: 'r1', expectedRevision: 9, decision: 'request_changes', note: 'Shorter intro' }));
    expect(await screen.findByText('Changes requested')).toBeTruthy();
  });

  it('asks for footage with its allowance in bytes, adds footage only once its length is known, and opens only web downloads', async () => {
    const backend = base();
    const { opened } = draw(backend);
    await userEvent.click(await screen.findByRole('tab', { name: 'Recordings' }));
    const form = document.querySelector<HTMLElement>('[data-request-form]')!;
    await userEvent.type(within(form).getByRole('textbox', { name: 'Request title' }), 'Product demo');
    await userEvent.type(within(form).getByRole('textbox', { name: 'Who is this for?' }), 'Kat');
    await userEvent.type(within(form).getByRole('textbox', { name: 'What should they record?' }), 'The new checkout');
    fireEvent.change(within(form).getByLabelText('Link expires'), { target: { value: '2026-04-01T12:00' } });
    const allowance = within(form).getByRole('spinbutton', { name: 'Total upload allowance (MB)' });
    await userEvent.clear(allowance);
    await userEvent.type(allowance, '1.5');
    await userEvent.click(within(form).getByRole('button', { name: 'Create recording link' }));
    await waitFor(() => expect(backend.mutations.find((call) => call.name === 'agencyRequests:create')?.args).toMatchObject({ workspaceId: 'w1', maxFiles: 5, maxBytes: 1_572_864, expiresAt: new Date(2026, 3, 1, 12).getTime() }));
    const footage = document.querySelector<HTMLElement>('[data-submission="s1"]')!;
    expect((within(footage).getByRole('button', { name: 'Add to client library' }) as HTMLButtonElement).disabled).toBe(true);

    await userEvent.click(screen.getByRole('tab', { name: 'Deliveries' }));
    await userEvent.click(await screen.findByRole('button', { name: 'Download delivery pack' }));
    expect(await screen.findByText('Vantorix did not send a download address. Try again.')).toBeTruthy();
    expect(opened).toEqual([]);
  });

  it('shows an archived workspace read-only, its videos as watch pages', async () => {
    const backend = base().answer('agency:detail', { ...DETAIL, role: 'manager', workspace: { ...DETAIL.workspace, archived: true } });
    draw(backend);
    expect(await screen.findByText(/This client workspace is archived/)).toBeTruthy();
    expect(screen.queryByRole('region', { name: 'Send for review' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Request changes' })).toBeNull();
    expect(screen.queryByRole('tab', { name: 'Clients' })).toBeNull();
    await userEvent.click(screen.getByRole('tab', { name: 'Videos' }));
    expect(screen.getByRole('button', { name: 'Watch video' })).toBeTruthy();
    expect(screen.getByText('61 seconds · Edit 3')).toBeTruthy();
    await userEvent.click(screen.getByRole('tab', { name: 'Settings' }));
    expect((screen.getByRole('textbox', { name: 'Workspace name' }) as HTMLInputElement).readOnly).toBe(false);
  });
});
