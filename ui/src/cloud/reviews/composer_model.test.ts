import { describe, expect, it } from 'vitest';
import { parse_contacts } from './contact_parser';
import { add_clients, can_send, type Candidate, type ComposerForm, confirmation_texts, type ContactOption, merge_contacts, offered_contact, open_round, read_composer, read_sent, send_args, send_failure_text, version_label } from './composer_model';

const teammate = (ref: string, patch: Partial<Candidate> = {}): Candidate => ({ ref, name: ref, email: `${ref}@team.test`, role: 'Editor', image: null, available: true, reason: '', needsShare: false, source: 'organization', ...patch });
const READY = read_composer({ ok: true, versions: [], openReviews: [], candidates: [], emailConfigured: true, editRevision: 7 });
if (!READY.ok) throw new Error('the fixture reads');
const FORM: ComposerForm = { versionId: 'main', teammates: [teammate('ada')], clients: [], message: '', due: '2026-03-04T17:00', sendEmail: true, remind: true, share: false };
const SAVED: ContactOption[] = [{ id: 'ct1', name: 'Kat Johnson', email: 'kat@acme.test', company: 'Acme', role: '', scope: 'workspace' }];

describe('the review composer', () => {
  it.each<[string, Partial<ComposerForm>, unknown, boolean, boolean]>([
    ['a teammate outside a workspace', {}, null, false, true],
    ['nobody picked', { teammates: [] }, null, false, false],
    ['refused', {}, { ok: false, denied: 'Only editors can send this video.' }, false, false],
    ['not ready', {}, { ok: true, notReady: 'The video is still processing.' }, false, false],
    ['in a workspace without a client', {}, null, true, false],
    ['in a workspace without a due date', { clients: [{ name: 'Kat', email: 'kat@acme.test', save: true }], due: '' }, null, true, false],
    ['in a workspace with client and due date', { clients: [{ name: 'Kat', email: 'kat@acme.test', save: true }] }, null, true, true],
    ['an archived workspace', { clients: [{ name: 'Kat', email: 'kat@acme.test', save: true }] }, { ok: true, workspace: { _id: 'w', name: 'Acme', archived: true } }, true, false],
    ['a teammate without access, unconfirmed', { teammates: [teammate('bo', { needsShare: true })] }, null, false, false],
    ['a teammate without access, confirmed', { teammates: [teammate('bo', { needsShare: true })], share: true }, null, false, true],
  ])('%s: may send %#', (_, patch, answer, inWorkspace, expected) => {
    expect(can_send({ ...FORM, ...patch }, answer === null ? READY : read_composer(answer), inWorkspace)).toBe(expected);
  });

  it('sends the common fields, leaving out an empty message and due date, and shares only when someone needs it', () => {
    const clients = [{ contactId: 'ct1', name: 'Kat', email: 'kat@acme.test', company: 'Acme', save: false }, { name: 'Lee', email: 'lee@x.test', save: true }];
    expect(send_args('v1', { ...FORM, clients, message: '  ', due: '', sendEmail: false }, READY, false)).toEqual({
      videoId: 'v1',
      versionId: 'main',
      internal: ['ada'],
      clients: [{ contactId: 'ct1', name: 'Kat', email: 'kat@acme.test', company: 'Acme', save: false }, { name: 'Lee', email: 'lee@x.test', save: true }],
      sendEmail: false,
    });
    const due = new Date(2026, 2, 4, 17, 0).getTime();
    expect(send_args('v1', { ...FORM, teammates: [teammate('bo', { needsShare: true })], share: true, message: ' Check the intro ' }, READY, true)).toEqual({
      videoId: 'v1',
      expectedRevision: 7,
      internal: ['bo'],
      clients: [],
      message: 'Check the intro',
      remindBeforeDue: true,
      sendEmail: true,
      shareWithReviewers: true,
      dueAt: due,
    });
  });

  it('adds pasted clients as new ones to save, saved addresses as their contact, and no address twice', () => {
    const pasted = parse_contacts('Ada <ada@x.test>, Analytical, Lead\nKat <KAT@acme.test>\nAgain <ada@x.test>\nGrace <grace@navy.test>; Navy; Admiral');
    const picked = add_clients([{ name: 'Grace', email: 'grace@navy.test', save: true }], pasted, SAVED);
    expect(picked).toEqual([
      { name: 'Grace', email: 'grace@navy.test', save: true },
      { name: 'Ada', email: 'ada@x.test', company: 'Analytical', role: 'Lead', save: true },
      { contactId: 'ct1', name: 'Kat Johnson', email: 'kat@acme.test', company: 'Acme', save: false },
    ]);
    expect(offered_contact('Lee <lee@x.test>', picked, SAVED)?.email).toBe('lee@x.test');
    expect(offered_contact('kat@acme.test', [], SAVED)).toBeNull();
    expect(offered_contact('ada@x.test', picked, SAVED)).toBeNull();
    expect(offered_contact('ada@', [], SAVED)).toBeNull();
  });

  it('merges the workspace contacts before the library contacts not listed yet', () => {
    const person = (id: string, email: string) => ({ id, name: id, email, company: '', role: '', lastUsedAt: null });
    expect(merge_contacts([person('w1', 'a@x.test')], [person('l1', 'A@X.test'), person('l2', 'b@x.test')]).map((one) => `${one.id}:${one.scope}`)).toEqual(['w1:workspace', 'l2:library']);
  });

  it('names the open round of the version, or the newest of any in a workspace, and labels versions', () => {
    const reviews = [{ id: 'r1', number: 1, versionId: 'main' }, { id: 'r2', number: 2, versionId: 'v2' }];
    expect(open_round(reviews, 'main', false)?.id).toBe('r1');
    expect(open_round(reviews, 'v3', false)).toBeNull();
    expect(open_round(reviews, 'v3', true)?.id).toBe('r2');
    expect(version_label({ versionId: 'v2', name: 'Teaser', kind: 'clip', isDefault: true })).toBe('Teaser (clip) · default');
  });

  it.each([
    ['data as text', Object.assign(new Error('Server Error'), { data: 'This video is in another library.' }), 'This video is in another library.'],
    ['the last uncaught marker, first line', new Error('[Request ID: 1] Server Error\nUncaught Error: Uncaught ConvexError: Too many reviewers\n    at handler'), 'Too many reviewers'],
    ['a plain message', new Error('offline'), 'offline'],
    ['nothing', new Error(''), 'Could not send for review'],
  ])('a failed send reads %s', (_, error, expected) => expect(send_failure_text(error)).toBe(expected));

  it.each([
    [{ stage: 'internal', links: [] }, true, 'Sent to your team for internal review', 'Your teammates have it in their review queue.'],
    [{ stage: 'internal', links: [{ token: 't', name: 'Kat', email: 'kat@acme.test' }] }, true, 'Sent to your team for internal review', 'Clients get their link once internal review approves it. You can copy their links now too.'],
    [{ stage: 'client', links: [] }, true, 'Sent to the client', 'Each client got an email with their private link. No account needed.'],
    [{ stage: 'client', links: [] }, false, 'Sent to the client', 'Copy each private link below and send it yourself.'],
  ])('the confirmation of %j, e-mail on %s', (reply, emailOn, heading, text) => {
    expect(confirmation_texts(read_sent(reply, emailOn))).toEqual({ heading, text });
  });

  it('reads what it cannot use as a refusal, and fills what a ready answer leaves out', () => {
    expect(read_composer('nope').ok).toBe(false);
    expect(read_composer({ ok: false, denied: 'Only the owner can send this video.' })).toEqual({ ok: false, denied: 'Only the owner can send this video.' });
    const ready = read_composer({ ok: true, candidates: [{ ref: 'a', name: 'Ada', available: false, reason: 'Not in this workspace' }, { name: 'no ref' }] });
    expect(ready.ok && ready.candidates.map((one) => [one.ref, one.available, one.reason])).toEqual([['a', false, 'Not in this workspace']]);
    expect(ready.ok && ready.emailConfigured).toBe(false);
  });
});
