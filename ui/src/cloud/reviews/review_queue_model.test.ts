import { describe, expect, it } from 'vitest';
import { decided_text, participant_title, read_review_queue, review_meta, reviews_in, type StageFilter, STAGE_FILTERS, waits_on_me } from './review_queue_model';

const STAGES = ['internal', 'client', 'final', 'approved', 'changes_requested', 'canceled', 'superseded'];
const queue = read_review_queue({
  all: [...STAGES.map((stage, index) => ({ _id: `r${index}`, title: stage, stage, number: 1, versionId: 'main' })), { title: 'no id', stage: 'client' }, 'junk'],
  assigned: [{ _id: 'a1', stage: 'client', waitingOnMe: true, assignedToMe: true }],
  notifications: [{ _id: 'n1', reviewId: 'r1', title: 'Ada approved', body: 'Looks good', createdAt: 5, read: false }, { body: 'no id' }],
  unread: 1.4,
});

describe('the review queue', () => {
  it.each<[StageFilter, string[]]>([
    ['open', ['internal', 'client', 'final']],
    ['internal', ['internal']],
    ['client', ['client', 'final']],
    ['changes', ['changes_requested']],
    ['approved', ['approved']],
    ['all', STAGES],
  ])('filter %s holds %j', (filter, stages) => {
    expect(reviews_in(filter, queue.all).map((row) => row.stage)).toEqual(stages);
  });

  it('keeps the filters in order and drops malformed entries', () => {
    expect(STAGE_FILTERS.map((filter) => filter.label)).toEqual(['Open', 'Awaiting internal', 'With client', 'Changes requested', 'Approved', 'All']);
    expect([queue.all.length, queue.notifications.length, queue.unread]).toEqual([7, 1, 1]);
    expect(read_review_queue(null)).toEqual({ assigned: [], all: [], notifications: [], unread: 0 });
  });

  it('says a review waits on the user by the tab it is in', () => {
    const [assigned] = queue.assigned;
    expect([waits_on_me(assigned!, 'assigned'), waits_on_me(assigned!, 'all')]).toEqual([true, false]);
    const internal = read_review_queue({ all: [{ _id: 'x', stage: 'internal', assignedToMe: true }] }).all[0]!;
    expect(waits_on_me(internal, 'all')).toBe(true);
  });

  it('describes a row with its version, due text, sender and changes, and who decided', () => {
    const [row] = read_review_queue({
      all: [
        {
          _id: 'r',
          stage: 'client',
          number: 2,
          versionId: 'v9',
          versionName: 'Vertical cut',
          createdByName: 'Ada',
          changed: true,
          participants: [
            { _id: 'p1', name: 'Bob', kind: 'internal', status: 'approved' },
            { _id: 'p2', name: 'Cy', kind: 'client', status: 'changes_requested_now' },
            { _id: 'p3', name: 'Di', kind: 'client', status: 'pending' },
          ],
        },
      ],
    }).all;
    expect(review_meta(row!, 'Due Mar 9')).toBe('Round 2 · Vertical cut · Due Mar 9 · Sent by Ada · edited since');
    expect(decided_text(row!)).toBe('2/3');
    expect(participant_title(row!.participants[1]!)).toBe('Cy: changes requested_now');
    expect(review_meta(queue.all[0]!, 'No due date')).toBe('Round 1 · No due date');
  });
});
