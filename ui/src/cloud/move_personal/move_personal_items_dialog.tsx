import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { MOVE_TO_ORGANIZATION, move_in_slices, move_question, PERSONAL_ITEMS, type PersonalItem, personal_item_kind, read_personal_items } from './personal_items';

export interface MovePersonalItemsDialogProps {
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  /** Asks the person to confirm; the browser's confirmation unless a test gives another. */
  readonly confirm?: (question: string) => boolean;
}

const item_key = (item: Pick<PersonalItem, 'kind' | 'id'>) => `${item.kind}:${item.id}`;

/** Lists the personal library and moves the chosen items into the active organisation. Inside a backend scope. */
export function MovePersonalItemsDialog({ open, onOpenChange, confirm = (question) => window.confirm(question) }: MovePersonalItemsDialogProps) {
  const client = useBackendClient();
  const query = useOptionalQuery(open ? client : null, PERSONAL_ITEMS);
  const items = query.status === 'answered' ? read_personal_items(query.answer) : null;
  const [chosen, setChosen] = useState<ReadonlySet<string>>(new Set());
  const [moving, setMoving] = useState(false);
  const selected = items?.filter((item) => chosen.has(item_key(item))) ?? [];

  const move = async (list: readonly PersonalItem[]) => {
    if (list.length === 0 || moving || !confirm(move_question(list.length))) return;
    setMoving(true);
    const outcome = await move_in_slices(list, (slice) => client.mutation(MOVE_TO_ORGANIZATION, { items: slice }));
    setMoving(false);
    if (!outcome.moved) {
      toast.error(outcome.error);
      return;
    }
    toast.success('Moved into the organization');
    setChosen(new Set());
    onOpenChange(false);
  };
  const toggle = (item: PersonalItem, on: boolean) =>
    setChosen((earlier) => {
      const next = new Set(earlier);
      if (on) next.add(item_key(item));
      else next.delete(item_key(item));
      return next;
    });

  return (
    <Dialog open={open} onOpenChange={(next) => !moving && onOpenChange(next)}>
      <DialogContent className="w-120" closeLabel="Close" data-move-personal-dialog>
        <DialogHeader>
          <DialogTitle>Move to organization</DialogTitle>
          <DialogDescription>Items from your personal library. They move here and leave your personal library.</DialogDescription>
        </DialogHeader>
        {query.status === 'failed' ? (
          <p role="alert" className="rounded-md bg-danger-soft px-3 py-2 text-sm text-danger-soft-fg">
            Couldn't load your personal library.
          </p>
        ) : items === null ? (
          <div className="flex min-h-24 items-center justify-center text-fg-subtle">
            <Spinner size="lg" label="Loading your personal library" />
          </div>
        ) : items.length === 0 ? (
          <p className="text-sm text-fg-muted">Your personal library is empty.</p>
        ) : (
          <ul className="flex max-h-80 flex-col divide-y divide-line overflow-y-auto rounded-lg border border-line" aria-label="Personal items">
            {items.map((item) => (
              <li key={item_key(item)} className="flex items-center gap-3 px-3 py-2">
                <input
                  type="checkbox"
                  aria-label={item.title === '' ? personal_item_kind(item.kind) : item.title}
                  checked={chosen.has(item_key(item))}
                  disabled={moving}
                  onChange={(event) => toggle(item, event.currentTarget.checked)}
                  className="size-4 shrink-0 accent-primary"
                />
                <span className="min-w-0 flex-1 truncate text-sm text-fg">{item.title}</span>
                <span className="shrink-0 text-xs text-fg-subtle">{personal_item_kind(item.kind)}</span>
              </li>
            ))}
          </ul>
        )}
        <DialogFooter>
          <Button disabled={moving || items === null || items.length === 0} onClick={() => void move(items ?? [])}>
            Move everything ({items?.length ?? 0})
          </Button>
          <Button variant="primary" disabled={moving || selected.length === 0} onClick={() => void move(selected)}>
            {moving && <Spinner size="sm" className="text-primary-fg" />}
            Move selected ({selected.length})
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
