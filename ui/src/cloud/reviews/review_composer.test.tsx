// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { BackendScope } from '../../common/cloud/backend_scope';
import { signed_in_cloud } from '../../common/cloud/testing/signed_in';
import { BackendFailure, FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { ReviewComposer } from './review_composer';

const COMPOSER = {
  ok: true,
  defaultVersionId: 'main',
  versions: [],
  openReviews: [],
  candidates: [
    { ref: 'u_ada', name: 'Ada Lovelace', email: 'ada@team.test', role: 'Editor', available: true, needsShare: true, source: 'organization' },
    { ref: 'u_bob', name: 'Bob Stone', email: 'bob@team.test', role: 'Viewer', available: false, reason: 'Not in this library' },
  ],
  emailConfigured: false,
  editRevision: 3,
};
const CONTACTS = [{ _id: 'ct_kat', name: 'Kat Johnson', email: 'kat@acme.test', company: 'Acme' }];

function draw(backend: FakeBackend) {
  const copied: string[] = [];
  render_in_main_window(
    <BackendScope>
      <ReviewComposer videoId="v1" />
    </BackendScope>,
    { cloud: signed_in_cloud(backend, {}, { host: { publicOrigin: 'https://app.test', openUrl: async () => undefined, copyText: async (text) => void copied.push(text) } }) },
  );
  return copied;
}

const paste = (field: HTMLElement, text: string) => fireEvent.paste(field, { clipboardData: { getData: () => text } });

describe('the review composer', { timeout: 30_000 }, () => {
  it('adds pasted and typed clients, asks to share with a teammate without access, sends, then lists the private links', async () => {
    const backend = new FakeBackend(async () => ({ stage: 'client', reviewId: 'rv1', links: [{ participantId: 'p1', token: 'tok 1', name: 'Kat Johnson', email: 'kat@acme.test' }] }))
      .answer('reviews:composer', COMPOSER)
      .answer('reviewContacts:list', CONTACTS);
    const copied = draw(backend);
    const clients = await screen.findByRole('searchbox', { name: 'Search client reviewers' });
    const send = screen.getByRole('button', { name: 'Send for review' });
    expect(screen.getByText('Pick at least one teammate or client.')).toBeTruthy();
    expect((send as HTMLButtonElement).disabled).toBe(true);

    paste(clients, 'Lin Wu <lin@acme.test>, Acme, Producer\nMo Reed <mo@acme.test>, Acme, Director\nIvy Chen <ivy@acme.test>, Acme, Writer');
    await userEvent.type(clients, 'KAT@acme.test{Enter}');
    const picked = [...document.querySelectorAll('[data-picked]')].map((chip) => chip.getAttribute('data-picked'));
    expect(picked).toEqual(['Lin Wu', 'Mo Reed', 'Ivy Chen', 'Kat Johnson']);
    // New clients are saved unless unticked; a saved one has nothing to save.
    expect(screen.getAllByRole('checkbox', { name: 'Save' })).toHaveLength(3);
    expect(screen.getByText('Straight to 4 clients.')).toBeTruthy();

    const teammates = screen.getByRole('searchbox', { name: 'Search internal reviewers' });
    await userEvent.type(teammates, 'bob');
    expect((screen.getByRole('button', { name: /Bob Stone/ }) as HTMLButtonElement).disabled).toBe(true);
    await userEvent.clear(teammates);
    await userEvent.click(screen.getByRole('button', { name: /Ada Lovelace/ }));
    expect(screen.getByText('Internal review first (1 teammate), then 4 clients.')).toBeTruthy();
    expect((send as HTMLButtonElement).disabled).toBe(true);
    await userEvent.click(screen.getByRole('checkbox', { name: /Share this video with Ada Lovelace/ }));
    await userEvent.click(screen.getAllByRole('checkbox', { name: 'Save' })[2]!);
    expect(screen.getByRole('switch', { name: 'Email the link' }).getAttribute('aria-checked')).toBe('false');
    await userEvent.click(send);

    await screen.findByText('Sent to the client');
    expect(screen.getByText('Copy each private link below and send it yourself.')).toBeTruthy();
    const sent = backend.mutations.find((call) => call.name === 'reviews:create')!.args;
    expect(sent).toMatchObject({ videoId: 'v1', versionId: 'main', internal: ['u_ada'], shareWithReviewers: true, remindBeforeDue: true });
    expect(sent.clients).toEqual([
      { name: 'Lin Wu', email: 'lin@acme.test', company: 'Acme', save: true },
      { name: 'Mo Reed', email: 'mo@acme.test', company: 'Acme', save: true },
      { name: 'Ivy Chen', email: 'ivy@acme.test', company: 'Acme', save: false },
      { contactId: 'ct_kat', name: 'Kat Johnson', email: 'kat@acme.test', company: 'Acme', save: false },
    ]);
    await userEvent.click(within(screen.getByRole('list', { name: 'Private review links' })).getByRole('button', { name: 'Copy link' }));
    await waitFor(() => expect(copied).toEqual(['https://app.test/review/tok%201']));
    await userEvent.click(screen.getByRole('button', { name: 'Done' }));
    expect(await screen.findByText('Pick at least one teammate or client.')).toBeTruthy();
  });

  it('keeps every field when the send fails, and shows the backend sentence', async () => {
    const backend = new FakeBackend(async () => {
      throw new BackendFailure('This video is still processing.');
    })
      .answer('reviews:composer', { ...COMPOSER, candidates: [] })
      .answer('reviewContacts:list', CONTACTS);
    draw(backend);
    await userEvent.type(await screen.findByRole('searchbox', { name: 'Search client reviewers' }), 'kat{Enter}');
    await userEvent.type(screen.getByRole('textbox', { name: /Message/ }), 'Check the intro');
    await userEvent.click(screen.getByRole('button', { name: 'Send for review' }));
    expect(await screen.findByText('This video is still processing.')).toBeTruthy();
    expect(document.querySelector('[data-picked="Kat Johnson"]')).toBeTruthy();
    expect((screen.getByRole('textbox', { name: /Message/ }) as HTMLTextAreaElement).value).toBe('Check the intro');
  });

  it('shows a refusal and sends nothing', async () => {
    const backend = new FakeBackend().answer('reviews:composer', { ok: false, denied: 'Only editors of this video can send it for review.' }).answer('reviewContacts:list', []);
    draw(backend);
    expect(await screen.findByText('Only editors of this video can send it for review.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Send for review' })).toBeNull();
  });
});
