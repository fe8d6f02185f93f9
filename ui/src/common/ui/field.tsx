import { type ComponentProps, createContext, type ReactNode, useContext, useId } from 'react';
import { cn } from './cn';

interface FieldIds {
  readonly inputId: string;
  readonly describedBy: string | undefined;
  readonly invalid: boolean;
}

const FieldContext = createContext<FieldIds | null>(null);

export interface FieldProps {
  readonly label: ReactNode;
  /** A line under the control that helps fill it in. */
  readonly hint?: ReactNode | undefined;
  /** Shown in place of the hint, in the danger colour, and marks the control invalid. */
  readonly error?: ReactNode | undefined;
  readonly className?: string | undefined;
  /** One `Input` (or another control that reads `useFieldControl`). */
  readonly children: ReactNode;
}

/** A labelled form control: the label, the control, then its hint or error, linked for screen readers. */
export function Field({ label, hint, error, className, children }: FieldProps) {
  const inputId = useId();
  const noteId = useId();
  const note = error ?? hint;
  const ids: FieldIds = {
    inputId,
    describedBy: note === undefined ? undefined : noteId,
    invalid: error !== undefined,
  };
  return (
    <div className={cn('flex flex-col gap-1.5', className)}>
      <label htmlFor={inputId} className="text-sm font-medium text-fg">
        {label}
      </label>
      <FieldContext.Provider value={ids}>{children}</FieldContext.Provider>
      {note !== undefined && (
        <p id={noteId} className={cn('text-xs', error === undefined ? 'text-fg-subtle' : 'text-danger')}>
          {note}
        </p>
      )}
    </div>
  );
}

/** The id and descriptions that a control inside a `Field` carries; nothing outside one. */
export function useFieldControl(): Partial<Pick<ComponentProps<'input'>, 'id' | 'aria-describedby' | 'aria-invalid'>> {
  const ids = useContext(FieldContext);
  if (ids === null) return {};
  return {
    id: ids.inputId,
    ...(ids.describedBy === undefined ? {} : { 'aria-describedby': ids.describedBy }),
    ...(ids.invalid ? { 'aria-invalid': true } : {}),
  };
}

export const inputClasses =
  'h-9 w-full min-w-0 rounded-md border border-line-strong bg-surface px-3 text-sm text-fg shadow-xs ' +
  'placeholder:text-fg-faint outline-none transition-colors focus:border-primary focus:ring-3 focus:ring-ring ' +
  'disabled:opacity-50 aria-invalid:border-danger';

/** A one-line text field; inside a `Field` it takes the field's label and notes. */
export function Input({ className, type = 'text', ...props }: ComponentProps<'input'>) {
  const control = useFieldControl();
  return <input type={type} className={cn(inputClasses, className)} {...control} {...props} />;
}

/** A text field of several lines; inside a `Field` it takes the field's label and notes. */
export function Textarea({ className, rows = 4, ...props }: ComponentProps<'textarea'>) {
  const control = useFieldControl();
  return <textarea rows={rows} className={cn(inputClasses, 'h-auto resize-none py-2', className)} {...control} {...props} />;
}
