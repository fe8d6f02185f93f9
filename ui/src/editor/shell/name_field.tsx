/** A field that renames something in place: Enter or leaving it commits, Escape cancels. */
export function NameField({
  label,
  value,
  maxLength,
  className,
  onChange,
  onCommit,
  onCancel,
}: {
  readonly label: string;
  readonly value: string;
  readonly maxLength: number;
  readonly className: string;
  readonly onChange: (value: string) => void;
  readonly onCommit: () => void;
  readonly onCancel: () => void;
}) {
  return (
    <input
      autoFocus
      aria-label={label}
      value={value}
      maxLength={maxLength}
      onChange={(event) => onChange(event.target.value)}
      onBlur={onCommit}
      onKeyDown={(event) => {
        if (event.key === 'Enter') onCommit();
        if (event.key === 'Escape') onCancel();
      }}
      className={className}
    />
  );
}
