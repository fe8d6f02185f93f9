import { toast } from '../../common/ui/toast';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { CutChange } from '../../edit_model/transcript/word_editing';

const NOTICE = 'transcript-edit';

/**
 * Applies a change of the cuts as one undo step, or shows why it was refused and changes nothing;
 * answers whether it was applied.
 */
export function apply_cut_change(update: (change: (state: WorkingEditState) => WorkingEditState) => void, change: CutChange, done?: string): boolean {
  if ('error' in change) {
    toast.error(change.error, { id: NOTICE });
    return false;
  }
  const { cuts } = change;
  update((state) => ({ ...state, cuts }));
  if (done !== undefined) toast.success(done, { id: NOTICE });
  return true;
}
