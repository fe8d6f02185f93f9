import { useEffect, useRef, useState } from 'react';
import { toast } from '../../common/ui/toast';
import { useWindowServices } from '../../desktop/window_context';
import type { TenantSwitcher } from './confirm_tenant';

/** A question of the organisation check waiting for the user's answer. */
export interface PendingQuestion {
  readonly text: string;
  readonly answer: (agreed: boolean) => void;
}

/**
 * The organisation check of a cloud dialog, asked inside the dialog: the question waiting for an
 * answer (drawn by `TenantQuestion`) and the switcher that `confirmTenantFor` works with.
 */
export function useTenantQuestion(): { readonly question: PendingQuestion | null; readonly switcher: TenantSwitcher } {
  const { desktop_api } = useWindowServices();
  const [question, setQuestion] = useState<PendingQuestion | null>(null);
  const asking = useRef<PendingQuestion | null>(null);
  useEffect(() => {
    asking.current = question;
  });
  // A question left open when the editor goes away counts as declined.
  useEffect(() => () => asking.current?.answer(false), []);

  const switcher: TenantSwitcher = {
    confirm: (text) =>
      new Promise((resolve) =>
        setQuestion({
          text,
          answer: (agreed) => {
            setQuestion(null);
            resolve(agreed);
          },
        }),
      ),
    setActiveTenant: (orgId) => desktop_api.setActiveTenant(orgId),
    success: (text) => void toast.success(text),
    error: (text) => void toast.error(text),
  };
  return { question, switcher };
}
