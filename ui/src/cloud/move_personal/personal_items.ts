import { backend_error_text } from '../../common/error_text';
import { non_empty_text } from '../../common/record_values';

export const PERSONAL_ITEMS = 'libraryItems:personalItems';
export const MOVE_TO_ORGANIZATION = 'libraryItems:moveToOrganization';

/** The most items one move call carries. */
export const MOVE_SLICE = 25;

export interface PersonalItem {
  readonly kind: string;
  readonly id: string;
  readonly title: string;
}

/** The items of a `libraryItems:personalItems` reply; entries without a kind or id are left out. */
export function read_personal_items(reply: unknown): readonly PersonalItem[] {
  if (!Array.isArray(reply)) return [];
  return reply.flatMap((entry: unknown) => {
    if (typeof entry !== 'object' || entry === null) return [];
    const { kind, id, title } = entry as Record<string, unknown>;
    const kindText = non_empty_text(kind);
    const idText = non_empty_text(id);
    if (kindText === null || idText === null) return [];
    return [{ kind: kindText, id: idText, title: typeof title === 'string' ? title : '' }];
  });
}

/** The kind as the list names it. */
export function personal_item_kind(kind: string): string {
  return kind === 'sop' ? 'Guide' : kind === 'screenshot' ? 'Screenshot' : 'Video';
}

/** The question asked before a move. */
export function move_question(count: number): string {
  return `Move ${count} ${count === 1 ? 'item' : 'items'} from your personal library into this organization? This is a move, not a copy. Share links keep working.`;
}

const MOVE_FAILED = 'Could not move the items.';

/** The outcome of a move: everything moved, or the sentence of the slice that failed (earlier slices stay moved). */
export type MoveOutcome = { readonly moved: true } | { readonly moved: false; readonly error: string };

/**
 * Moves the items in slices of at most 25, one call after the other, each awaited before the
 * next; the first failing slice ends the move.
 */
export async function move_in_slices(
  items: readonly Pick<PersonalItem, 'kind' | 'id'>[],
  move: (slice: readonly { readonly kind: string; readonly id: string }[]) => Promise<unknown>,
): Promise<MoveOutcome> {
  for (let start = 0; start < items.length; start += MOVE_SLICE) {
    const slice = items.slice(start, start + MOVE_SLICE).map(({ kind, id }) => ({ kind, id }));
    try {
      await move(slice);
    } catch (error) {
      return { moved: false, error: backend_error_text(error, MOVE_FAILED) };
    }
  }
  return { moved: true };
}
