// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { signed_in_cloud } from '../../common/cloud/testing/signed_in';
import { BackendFailure, FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { ReviewsScreen } from './reviews_screen';

const QUEUE = {
  assigned: [{ _id: 'r1', title: 'Launch video', stage: 'internal', number: 2, versionId: 'v2', versionName: 'Vertical', createdByName: 'Bob', waitingOnMe: true, participants: [{ _id: 'p', name: 'Alice King', kind: 'internal', status: 'pending' }] }],
  all: [
    { _id: 'r1', title: 'Launch video', stage: 'internal', number: 2, versionId: 'v2', versionName: 'Vertical', assignedToMe: true },
    { _id: 'r2', title: 'Pricing walkthrough', stage: 'final', number: 1, versionId: 'main', assignedToMe: true, changed: true },
    { _id: 'r3', title: 'Old teaser', stage: 'approved', number: 1, versionId: 'main' },
  ],
  notifications: [
    { _id: 'n1', reviewId: 'r2', title: 'Cy asked for changes', body: 'Make the logo bigger', createdAt: Date.UTC(2026, 0, 5), read: false },
    { _id: 'n2', reviewId: 'r3', title: 'Approved', body: '', createdAt: Date.UTC(2026, 0, 4), read: true },
  ],
  unread: 1,
};

function draw(backend: FakeBackend) {
  const opened: string[] = [];
  render_in_main_window(<ReviewsScreen />, {
    cloud: signed_in_cloud(backend, {}, { openWeb: (path) => void opened.push(path) }),
  });
  return opened;
}

describe('the reviews screen', { timeout: 30_000 }, () => {
  it('lists what waits on the user, every review by stage filter, and opens each on the web', async () => {
    const opened = draw(new FakeBackend().answer('reviews:queue', QUEUE).answer('reviewContacts:list', []));
    const assigned = await screen.findByRole('list', { name: 'Reviews' });
    expect(within(assigned).getByText('Waiting on you')).toBeTruthy();
    expect(within(assigned).getByText('Round 2 · Vertical · No due date · Sent by Bob')).toBeTruthy();
    expect(within(assigned).getByLabelText('Alice King: pending').textContent).toBe('AK');
    await userEvent.click(screen.getByRole('tab', { name: /All reviews/ }));
    expect(screen.getAllByRole('radio').map((radio) => radio.textContent)).toEqual(['Open 2', 'Awaiting internal 1', 'With client 1', 'Changes requested 0', 'Approved 1', 'All 3']);
    const rows = () => document.querySelectorAll('[data-review-row]');
    expect([...rows()].map((row) => row.getAttribute('data-review-row'))).toEqual(['r1', 'r2']);
    // Assigned and still internal waits on the user; assigned in final sign-off does not.
    expect(document.querySelector('[data-review-row="r1"]')?.textContent).toContain('Waiting on you');
    expect(document.querySelector('[data-review-row="r2"]')?.textContent).not.toContain('Waiting on you');
    expect(document.querySelector('[data-review-row="r2"]')?.textContent).toContain('edited since');
    await userEvent.click(screen.getByRole('radio', { name: 'Changes requested 0' }));
    expect(screen.getByText('No reviews here yet.')).toBeTruthy();
    await userEvent.click(screen.getByRole('radio', { name: 'Approved 1' }));
    await userEvent.click(screen.getByRole('button', { name: /Old teaser/ }));
    expect(opened).toEqual(['/reviews/r3']);
  });

  it('marks a notification read before its review opens, and all of them at once', async () => {
    const backend = new FakeBackend().answer('reviews:queue', QUEUE);
    const opened = draw(backend);
    await userEvent.click(await screen.findByRole('tab', { name: /Notifications/ }));
    await userEvent.click(screen.getByRole('button', { name: /Cy asked for changes/ }));
    await waitFor(() => expect(opened).toEqual(['/reviews/r2']));
    await userEvent.click(screen.getByRole('button', { name: /Approved/ }));
    await userEvent.click(screen.getByRole('button', { name: 'Mark all read' }));
    await waitFor(() => expect(backend.mutations).toEqual([{ name: 'reviews:markRead', args: { ids: ['n1'] } }, { name: 'reviews:markRead', args: {} }]));
    expect(opened).toEqual(['/reviews/r2', '/reviews/r3']);
  });

  it('imports pasted saved clients, says what the backend refused, and finds them by every word', async () => {
    const clients = [
      { _id: 'c1', name: 'Ada Lovelace', email: 'ada@acme.test', company: 'Acme', role: 'CMO', lastUsedAt: Date.UTC(2026, 0, 2) },
      { _id: 'c2', name: 'Bob Stone', email: 'bob@bolt.test', company: 'Bolt' },
    ];
    let imports = 0;
    const backend = new FakeBackend(async (name) => {
      if (name !== 'reviewContacts:importMany') return null;
      imports += 1;
      if (imports === 1) throw new BackendFailure('Your plan keeps 50 saved clients.');
      return { added: 1, updated: 1, invalidCount: 1 };
    })
      .answer('reviews:queue', QUEUE)
      .answer('reviewContacts:list', clients);
    draw(backend);
    await userEvent.click(await screen.findByRole('tab', { name: 'Saved clients' }));
    await screen.findByText('Ada Lovelace');
    await userEvent.type(screen.getByRole('searchbox', { name: 'Search saved clients' }), 'acme cmo');
    expect(within(screen.getByRole('list', { name: 'Saved clients' })).getAllByRole('listitem')).toHaveLength(1);
    await userEvent.type(screen.getByRole('searchbox', { name: 'Search saved clients' }), ' zed');
    expect(screen.getByText('No matches.')).toBeTruthy();

    await userEvent.click(screen.getByRole('button', { name: 'Paste or import' }));
    const pasted = 'Cy <cy@new.test>\nada@acme.test\nnot a contact';
    await userEvent.type(screen.getByRole('textbox', { name: 'Reviewers' }), pasted);
    await userEvent.click(screen.getByRole('button', { name: 'Import' }));
    expect(await screen.findByText('Your plan keeps 50 saved clients.')).toBeTruthy();
    // The text stays, so the same list can be sent again.
    await userEvent.click(screen.getByRole('button', { name: 'Import' }));
    expect(await screen.findByText('1 added, 1 updated, 1 line skipped')).toBeTruthy();
    expect(backend.mutations.map((call) => call.args)).toEqual([{ text: pasted }, { text: pasted }]);
  });
});
