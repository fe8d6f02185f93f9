// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it } from 'vitest';
import { BackendScope } from '../../common/cloud/backend_scope';
import { ALICE } from '../../common/cloud/testing/accounts';
import { BackendFailure, FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { move_banner_dismissed_key } from '../tenants/org_only_model';
import { MovePersonalBanner } from './move_personal_banner';
import { MovePersonalItemsDialog } from './move_personal_items_dialog';
import { move_in_slices, move_question } from './personal_items';

const PERSON = 'email:alice@example.com';
const MINE = {
  orgOnly: true,
  personKey: PERSON,
  personal: { hasContent: true, movable: true },
  organizations: [
    { id: 'o1', name: 'Acme', active: false },
    { id: 'o2', name: 'Bolt', active: true },
  ],
};

function draw(ui: React.ReactNode, backend: FakeBackend) {
  return render_in_main_window(<BackendScope>{ui}</BackendScope>, { cloud: { status: 'signedIn', account: ALICE, client: backend, convexAuth: 'authenticated' } });
}

const items = (count: number) => Array.from({ length: count }, (_, index) => ({ kind: index % 3 === 0 ? 'sop' : index % 3 === 1 ? 'screenshot' : 'video', id: `i${index}` }));

beforeEach(() => window.localStorage.clear());

describe('moving personal items in slices', () => {
  it('sends 60 items as 25, 25 and 10, one call after the other', async () => {
    const sent: number[] = [];
    let running = 0;
    const outcome = await move_in_slices(items(60), async (slice) => {
      running += 1;
      expect(running).toBe(1);
      await Promise.resolve();
      sent.push(slice.length);
      running -= 1;
    });
    expect(outcome).toEqual({ moved: true });
    expect(sent).toEqual([25, 25, 10]);
  });

  it.each<[string, unknown, string]>([
    ["the backend's sentence", new BackendFailure('Your organization is over its storage limit'), 'Your organization is over its storage limit'],
    ["the backend's message", new BackendFailure({ message: 'Not an admin' }), 'Not an admin'],
    ['the fallback for a transport error', new Error('[CONVEX M(libraryItems:moveToOrganization)] Connection lost'), 'Could not move the items.'],
  ])('stops at a failing second slice and gives %s', async (_case, failure, sentence) => {
    const sent: string[] = [];
    const outcome = await move_in_slices(items(60), async (slice) => {
      sent.push(slice[0]!.id);
      if (sent.length === 2) throw failure;
    });
    expect(outcome).toEqual({ moved: false, error: sentence });
    expect(sent).toEqual(['i0', 'i25']);
  });

  it.each([
    [1, 'Move 1 item from your personal library into this organization? This is a move, not a copy. Share links keep working.'],
    [2, 'Move 2 items from your personal library into this organization? This is a move, not a copy. Share links keep working.'],
  ])('asks before moving %i', (count, question) => expect(move_question(count)).toBe(question));
});

describe('MovePersonalItemsDialog', { timeout: 30_000 }, () => {
  it('lists the personal library and moves the chosen items after the confirmation', async () => {
    const backend = new FakeBackend().answer('libraryItems:personalItems', [
      { kind: 'video', id: 'v1', title: 'Demo <script>' },
      { kind: 'sop', id: 's1', title: 'Onboarding' },
      { kind: 'screenshot', id: 'p1', title: 'Receipt' },
      { kind: 'doc', id: 'd1', title: 'Notes' },
      { id: 'no-kind' },
    ]);
    const questions: string[] = [];
    const closed: boolean[] = [];
    let answer = false;
    draw(<MovePersonalItemsDialog open onOpenChange={(open) => closed.push(open)} confirm={(question) => (questions.push(question), answer)} />, backend);
    const list = await screen.findByRole('list', { name: 'Personal items' });
    expect(within(list).getAllByRole('listitem').map((row) => row.textContent)).toEqual(['Demo <script>Video', 'OnboardingGuide', 'ReceiptScreenshot', 'NotesVideo']);
    expect(screen.getByRole('button', { name: 'Move selected (0)' })).toHaveProperty('disabled', true);

    await userEvent.click(screen.getByRole('checkbox', { name: 'Onboarding' }));
    await userEvent.click(screen.getByRole('checkbox', { name: 'Receipt' }));
    await userEvent.click(screen.getByRole('button', { name: 'Move selected (2)' }));
    expect(questions).toEqual([move_question(2)]);
    expect(backend.mutations).toEqual([]);

    answer = true;
    await userEvent.click(screen.getByRole('button', { name: 'Move selected (2)' }));
    await waitFor(() => expect(closed).toEqual([false]));
    expect(backend.mutations).toEqual([
      { name: 'libraryItems:moveToOrganization', args: { items: [{ kind: 'sop', id: 's1' }, { kind: 'screenshot', id: 'p1' }] } },
    ]);
    expect(await screen.findByText('Moved into the organization')).toBeTruthy();
  });

  it('moves everything in slices and keeps the dialog open at a refused slice', async () => {
    const list = Array.from({ length: 30 }, (_, index) => ({ kind: 'video', id: `v${index}`, title: `Clip ${index}` }));
    const backend = new FakeBackend(async () => {
      if (backend.mutations.length === 2) throw new BackendFailure('Only admins can move items');
      return null;
    }).answer('libraryItems:personalItems', list);
    const closed: boolean[] = [];
    draw(<MovePersonalItemsDialog open onOpenChange={(open) => closed.push(open)} confirm={() => true} />, backend);
    await userEvent.click(await screen.findByRole('button', { name: 'Move everything (30)' }));
    expect(await screen.findByText('Only admins can move items')).toBeTruthy();
    expect(backend.mutations.map((call) => (call.args.items as unknown[]).length)).toEqual([25, 5]);
    expect(closed).toEqual([]);
    expect(screen.getByRole('button', { name: 'Move everything (30)' })).toHaveProperty('disabled', false);
  });

  it.each<[string, unknown, string]>([
    ['an empty library', [], 'Your personal library is empty.'],
    ['a failed query', new Error('offline'), "Couldn't load your personal library."],
  ])('says so for %s and offers no move', async (_case, answer, text) => {
    draw(<MovePersonalItemsDialog open onOpenChange={() => undefined} confirm={() => true} />, new FakeBackend().answer('libraryItems:personalItems', answer));
    expect(await screen.findByText(text)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Move everything (0)' })).toHaveProperty('disabled', true);
  });
});

describe('MovePersonalBanner', { timeout: 30_000 }, () => {
  const banner = () => document.querySelector('[data-move-personal-banner]');

  it('offers the move into the active organisation and stays dismissed', async () => {
    const backend = new FakeBackend().answer('organizations:mine', MINE).answer('libraryItems:personalItems', []);
    const first = draw(<MovePersonalBanner />, backend);
    await waitFor(() => expect(banner()?.textContent).toBe('Move your personal items into Bolt. Your personal library is still there; moving keeps share links working.Move items'));
    await userEvent.click(screen.getByRole('button', { name: 'Move items' }));
    expect(await screen.findByRole('dialog', { name: 'Move to organization' })).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Close' }));
    await waitFor(() => expect(banner()).toBeNull());
    expect(window.localStorage.getItem(move_banner_dismissed_key(PERSON))).toBe('1');
    first.unmount();

    draw(<MovePersonalBanner />, backend);
    await act(() => new Promise((done) => setTimeout(done, 10)));
    expect(banner()).toBeNull();
  });

  it('hides itself with Dismiss', async () => {
    draw(<MovePersonalBanner />, new FakeBackend().answer('organizations:mine', MINE));
    await userEvent.click(await screen.findByRole('button', { name: 'Dismiss' }));
    expect(banner()).toBeNull();
    expect(window.localStorage.getItem(move_banner_dismissed_key(PERSON))).toBe('1');
  });

  it.each<[string, unknown]>([
    ['not organisation-only', { ...MINE, orgOnly: false }],
    ['without a person key', { ...MINE, personKey: null }],
    ['without a personal part', { ...MINE, personal: null }],
    ['with nothing movable', { ...MINE, personal: { hasContent: true, movable: false } }],
    ['with no active organisation', { ...MINE, organizations: [{ id: 'o1', name: 'Acme' }] }],
    ['with a nameless active organisation', { ...MINE, organizations: [{ id: 'o1', active: true }] }],
    ['when the query fails', new Error('down')],
  ])('draws nothing %s', async (_case, answer) => {
    draw(<MovePersonalBanner />, new FakeBackend().answer('organizations:mine', answer));
    await act(() => new Promise((done) => setTimeout(done, 10)));
    expect(banner()).toBeNull();
  });
});
