# bash completion for smena
_smena() {
    local cur prev
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        -d|--date)
            COMPREPLY=($(compgen -W 'сегодня завтра вчера' -- "$cur"))
            return ;;
        -s|--schedule)
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$(smena --list 2>/dev/null | sed 's/^ *\([0-9]*\)  .*/\1/')" -- "$cur"))
            return ;;
        --store)
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
    esac
    if [[ $cur == --color=* ]]; then
        COMPREPLY=($(compgen -W 'always never auto' -- "${cur#--color=}"))
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-1 -3 -y --year -s --schedule -l --list -d --date --json
            --store --color --color= --help --version' -- "$cur"))
    fi
}
complete -F _smena smena
