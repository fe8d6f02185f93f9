import { AudioLines, Sparkles, WandSparkles } from 'lucide-react';
import { useState } from 'react';
import { error_text } from '../../common/error_text';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { Field, Textarea } from '../../common/ui/field';
import { toast } from '../../common/ui/toast';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { type DirectorPlan, DEFAULT_GOAL, GOAL_LIMIT, read_plan } from './director_model';
import { TRANSCRIPT_REQUIRED } from './documents_model';
import type { EnhanceCloud } from './use_cloud_action';

export interface DirectorSectionProps {
  readonly cloud: EnhanceCloud;
  /** Finds the recording's silent ranges (source time). */
  readonly findPauses: () => Promise<TimeRange[]>;
  /** What the plan is made from besides the goal and the pauses. */
  readonly planFacts: (pauses: readonly TimeRange[]) => Promise<{ readonly hasTranscript: boolean; readonly args: Record<string, unknown> }>;
  readonly polish: (pauses: readonly TimeRange[], plan: DirectorPlan | null, checked: ReadonlySet<string>) => Promise<void>;
}

/** AI Director's edit plan for a goal, previewed item by item, and Magic Polish, which applies it. */
export function DirectorSection({ cloud, findPauses, planFacts, polish }: DirectorSectionProps) {
  const [goal, setGoal] = useState(DEFAULT_GOAL);
  const [pauses, setPauses] = useState<readonly TimeRange[]>([]);
  const [plan, setPlan] = useState<DirectorPlan | null>(null);
  const [checked, setChecked] = useState<ReadonlySet<string>>(new Set());
  const [busy, setBusy] = useState(false);
  const working = async (work: () => Promise<void>) => {
    setBusy(true);
    try {
      await work();
    } finally {
      setBusy(false);
    }
  };
  const analyse = () =>
    working(async () => {
      try {
        const found = await findPauses();
        setPauses(found);
        toast.success(found.length === 0 ? 'No long silent sections found' : `${found.length} quiet sections found`);
      } catch {
        toast.error('Audio analysis failed');
      }
    });
  const createPlan = () =>
    working(async () => {
      const facts = await planFacts(pauses);
      if (!facts.hasTranscript) return void toast.error(TRANSCRIPT_REQUIRED);
      try {
        const made = read_plan(await cloud.call('generateDirectorPlan', { instruction: goal.trim() || DEFAULT_GOAL, ...facts.args }));
        if (made === null) throw new Error('');
        setPlan(made);
        setChecked(new Set(made.items.filter((item) => item.selected).map((item) => item.id)));
        toast.success('Edit plan ready to preview');
      } catch (error) {
        toast.error(error_text(error, 'AI Director could not create a plan') || 'AI Director could not create a plan');
      }
    });
  const apply = () =>
    working(async () => {
      try {
        await polish(pauses, plan, checked);
        toast.success('Magic Polish changes applied for review');
      } catch (error) {
        const cause = error_text(error, '');
        toast.error('Magic Polish could not finish', cause === '' ? {} : { description: cause });
      }
    });
  const toggle = (id: string, on: boolean) => {
    const next = new Set(checked);
    if (on) next.add(id);
    else next.delete(id);
    setChecked(next);
  };

  return (
    <div className="flex flex-col gap-2.5" data-director>
      <Field label="Goal" hint={`${goal.length} / ${GOAL_LIMIT}`}>
        <Textarea rows={2} value={goal} maxLength={GOAL_LIMIT} onChange={(event) => setGoal(event.target.value)} />
      </Field>
      <div className="flex flex-wrap gap-1.5">
        <Button size="xs" disabled={busy} onClick={() => void analyse()}>
          <AudioLines />
          Pauses
        </Button>
        <Button size="xs" disabled={busy} onClick={() => void createPlan()}>
          <Sparkles />
          Create plan
        </Button>
        {plan === null && (
          <Button size="xs" variant="primary" disabled={busy} onClick={() => void apply()}>
            <WandSparkles />
            Magic Polish
          </Button>
        )}
      </div>
      {plan !== null && (
        <div className="flex flex-col gap-2 rounded-lg border border-line bg-surface-sunken/40 p-3" data-director-plan>
          <div className="flex items-start gap-2">
            <p className="min-w-0 flex-1 text-sm font-medium text-fg">{plan.headline || 'Edit plan'}</p>
            <Badge tone={plan.usedAi ? 'primary' : 'neutral'}>{plan.usedAi ? 'AI' : 'Local'}</Badge>
          </div>
          {plan.rationale !== '' && <p className="text-xs text-fg-subtle">{plan.rationale}</p>}
          <div className="flex flex-col gap-1.5">
            {plan.items.map((item) => (
              <Checkbox key={item.id} checked={checked.has(item.id)} onCheckedChange={(on) => toggle(item.id, on)} label={item.label} note={item.description === '' ? undefined : item.description} />
            ))}
          </div>
          <p className="text-xs text-fg-subtle">Preview only · Applying creates normal editor history, so Undo remains available.</p>
          <Button size="sm" variant="primary" className="self-start" disabled={busy || checked.size === 0} onClick={() => void apply()}>
            <WandSparkles />
            Apply {checked.size} selected changes
          </Button>
        </div>
      )}
    </div>
  );
}
